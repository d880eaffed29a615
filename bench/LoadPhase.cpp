/*
 * Runs one phase from start to figures: RunPhase starts a thread per worker, holds them at a
 * barrier, lets them loop over the operation, joins them and merges their samples. Each worker
 * writes only its own tally, so samples need no lock; the first error is shared behind a mutex.
 * StepLatencies applies the same percentile rule to parts of an operation.
 */
#include "LoadPhase.h"

#include <algorithm>
#include <barrier>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double PercentileOf(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty())
    return 0.0;
  // Truncation picks the lower sample without interpolating: for 200 samples, 0.99 * 199 = 197.01
  // gives index 197. The fraction must stay within 0 to 1.
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[rank];
}

struct WorkerTally {
  std::vector<double> latenciesMs;
  std::int64_t aborted = 0;
};

}  // namespace

double StepLatencies::Percentile(double fraction) const {
  std::vector<double> all;
  for (const auto& steps : perWorker_)
    all.insert(all.end(), steps.begin(), steps.end());
  std::sort(all.begin(), all.end());
  return PercentileOf(all, fraction);
}

PhaseFigures RunPhase(const PhaseLimits& limits, const PhaseOperation& operation) {
  std::vector<WorkerTally> tallies(static_cast<std::size_t>(limits.workers));
  std::mutex errorMutex;
  std::string firstError;
  // The extra party is the calling thread, which sets the deadline before it arrives, so no worker
  // reads it unset.
  std::barrier start(limits.workers + 1);
  Clock::time_point deadline;

  auto work = [&](int worker) {
    WorkerTally& tally = tallies[static_cast<std::size_t>(worker)];
    start.arrive_and_wait();
    for (std::int64_t i = 0; limits.perWorker == 0 || i < limits.perWorker; ++i) {
      const auto begin = Clock::now();
      // Checked only before an operation: one begun just in time runs to its end and still counts.
      if (begin >= deadline)
        break;
      try {
        tally.aborted += operation(worker, i);
      } catch (const std::exception& e) {
        const std::lock_guard lock(errorMutex);
        if (firstError.empty())
          firstError = e.what();
        // Leaves before the latency is stored, so a failed operation is not counted as done.
        break;
      }
      tally.latenciesMs.push_back(Milliseconds(Clock::now() - begin));
    }
  };

  std::vector<std::jthread> threads;
  for (int w = 0; w < limits.workers; ++w)
    threads.emplace_back(work, w);
  const auto begin = Clock::now();
  deadline = begin + limits.duration;
  start.arrive_and_wait();
  // Destroying the jthreads joins them; only after that may tallies and firstError be read without
  // a lock.
  threads.clear();
  const double seconds = Milliseconds(Clock::now() - begin) / 1000.0;

  std::vector<double> all;
  PhaseFigures figures;
  for (WorkerTally& tally : tallies) {
    all.insert(all.end(), tally.latenciesMs.begin(), tally.latenciesMs.end());
    figures.aborted += tally.aborted;
  }
  std::sort(all.begin(), all.end());
  figures.done = static_cast<std::int64_t>(all.size());
  figures.seconds = seconds;
  figures.perSecond = seconds > 0.0 ? static_cast<double>(figures.done) / seconds : 0.0;
  figures.p50Ms = PercentileOf(all, 0.50);
  figures.p99Ms = PercentileOf(all, 0.99);
  figures.error = firstError;
  return figures;
}

}  // namespace bench
