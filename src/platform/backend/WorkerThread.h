// One background thread that runs posted jobs one at a time in the order they came, and
// periodic jobs in between.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerThread {
 public:
  using Clock = std::chrono::steady_clock;

  WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Runs every job still queued, then stops the thread.
  ~WorkerThread();

  // Thread-safe. An exception escaping `job` is logged.
  void Post(std::function<void()> job);
  // Runs `job` every `period`, the first time one period from now.
  void Every(Clock::duration period, std::function<void()> job);

 private:
  struct Periodic {
    Clock::duration period;
    Clock::time_point due;
    std::function<void()> job;
  };

  void Loop();
  // The next job to run, waiting for one; empty once stopping with nothing left.
  std::function<void()> Next();
  static void RunLogged(const std::function<void()>& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<Periodic> periodic_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
