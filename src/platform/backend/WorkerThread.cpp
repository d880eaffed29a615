/*
 * Hands jobs from other threads to one background thread, which fetches them through Next and runs
 * them with the mutex released, so a job may itself post more.
 */
#include "platform/backend/WorkerThread.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace engine {

WorkerThread::WorkerThread() : thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WorkerThread::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void WorkerThread::Every(Clock::duration period, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    periodic_.push_back({period, Clock::now() + period, std::move(job)});
  }
  wake_.notify_all();
}

void WorkerThread::Loop() {
  while (std::function<void()> job = Next())
    RunLogged(job);
}

std::function<void()> WorkerThread::Next() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      return job;
    }
    // Tested after the queue, so jobs already posted still run, while periodic jobs stop.
    if (stopping_)
      return {};
    auto earliest = std::min_element(periodic_.begin(), periodic_.end(),
                                     [](auto& a, auto& b) { return a.due < b.due; });
    if (earliest == periodic_.end()) {
      wake_.wait(lock);
    } else if (Clock::now() >= earliest->due) {
      // Counted from now, not from the old due time, so late runs don't pile up: with a period of
      // 10 s, a job due at 20 and taken at 27 is next due at 37.
      earliest->due = Clock::now() + earliest->period;
      return earliest->job;
    } else {
      wake_.wait_until(lock, earliest->due);
    }
  }
}

void WorkerThread::RunLogged(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& e) {
    log::Error("backend worker job failed: {}", e.what());
  }
}

}  // namespace engine
