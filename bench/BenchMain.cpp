// The one entry point of the benchmark binary.
#include <benchmark/benchmark.h>

#include "BenchFlags.h"

int main(int argc, char** argv) {
  bench::TakeBenchFlags(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
