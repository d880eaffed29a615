// A timed phase of a load benchmark: workers on their own threads repeat one operation until
// a time or count bound, and the phase reports its rate and latency percentiles.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct PhaseLimits {
  int workers = 1;
  std::chrono::milliseconds duration{3000};
  // Operations per worker at most (0: only the duration bounds the phase).
  std::int64_t perWorker = 0;
};

struct PhaseFigures {
  std::int64_t done = 0;
  std::int64_t aborted = 0;  // conflicts met (each one rerun by its operation)
  double seconds = 0.0;
  double perSecond = 0.0;  // done operations per second
  double p50Ms = 0.0;
  double p99Ms = 0.0;
  std::string error;  // the first failure; a failing worker stops, the others carry on
};

// How long one step of an operation took, kept per worker while a phase runs and summed up
// after it.
class StepLatencies {
 public:
  explicit StepLatencies(int workers) : perWorker_(static_cast<std::size_t>(workers)) {}
  void Add(int worker, double ms) { perWorker_[static_cast<std::size_t>(worker)].push_back(ms); }
  // The latency below which `fraction` of the steps stayed (0 without steps).
  double Percentile(double fraction) const;

 private:
  std::vector<std::vector<double>> perWorker_;
};

// One operation of worker `worker` (0-based), its `index`-th; answers the conflicts it met
// before it succeeded and throws when it failed.
using PhaseOperation = std::function<int(int worker, std::int64_t index)>;

// Runs `operation` on `limits.workers` threads, all released at once; the latency of every
// successful operation is kept for the percentiles.
PhaseFigures RunPhase(const PhaseLimits& limits, const PhaseOperation& operation);

}  // namespace bench
