// A headless start of the game to the stage select, as `siege play --headless --until-scene
// StageSelect` runs it: process start, backend, the start, home and stage select scenes. The
// first start on an empty data directory is timed apart from the starts after it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

#ifdef SIEGE_BIN
double StartSeconds(const std::filesystem::path& dataDir) {
  const std::string command = std::string("'") + SIEGE_BIN +
                              "' play --headless --until-scene StageSelect --data-dir '" +
                              dataDir.string() + "' > /dev/null 2>&1";
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return status == 0 ? seconds : -1.0;
}

void BM_HeadlessStartToStageSelect(benchmark::State& state) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / "siege-bench-headless-start";
  std::filesystem::remove_all(dataDir);
  const double first = StartSeconds(dataDir);
  if (first < 0.0) {
    state.SkipWithError("siege play did not reach the stage select");
    return;
  }
  double total = 0.0;
  for (auto _ : state) {
    const double seconds = StartSeconds(dataDir);
    if (seconds < 0.0) {
      state.SkipWithError("siege play did not reach the stage select");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["first_start_ms"] = first * 1e3;
  state.counters["start_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
  std::filesystem::remove_all(dataDir);
}
#else
void BM_HeadlessStartToStageSelect(benchmark::State& state) {
  state.SkipWithError("built without the siege binary's path");
}
#endif

}  // namespace

BENCHMARK(BM_HeadlessStartToStageSelect)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
