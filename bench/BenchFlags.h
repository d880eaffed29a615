// The bench binary's own flags, taken out of the command line before Google Benchmark reads
// the rest.
#pragma once

namespace bench {

struct BenchFlags {
  // Short phases and small data sets: a smoke run of every figure in a few seconds.
  bool quick = false;
};

const BenchFlags& Flags();

// Removes the flags above from argv (adjusting argc) and remembers them.
void TakeBenchFlags(int& argc, char** argv);

}  // namespace bench
