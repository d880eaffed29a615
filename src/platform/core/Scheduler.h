// The main-thread scheduler: tasks wait here for game time, unscaled or real time, the next
// frame, the next physics tick or a condition, and other threads hand work back through Post.
//
// Waits resume during the scheduler's FrameUpdate (after the components' Update), the fixed-tick
// waits during its FixedStep. Those due together resume by due time, then in the order they were
// awaited; a wait with no due time is due when it was awaited. A wait that starts while the
// scheduler is resuming others is looked at on the next step, never the same one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Cancellation.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"

namespace engine {

class Scheduler;

enum class WaitKind { GameTime, UnscaledTime, Realtime, NextFrame, FixedStep, Condition };

// One wait, to be co_awaited once. With a cancelled token it ends in OperationCanceledException:
// at once when the token already is cancelled, else on the scheduler's next step.
class [[nodiscard]] SchedulerWait {
 public:
  SchedulerWait(SchedulerWait&& other) noexcept;
  SchedulerWait& operator=(SchedulerWait&&) = delete;
  SchedulerWait(const SchedulerWait&) = delete;
  SchedulerWait& operator=(const SchedulerWait&) = delete;
  // A wait destroyed while suspended (its coroutine was torn down) leaves the scheduler.
  ~SchedulerWait();

  bool await_ready();
  void await_suspend(std::coroutine_handle<> self);
  void await_resume();

 private:
  friend class Scheduler;
  SchedulerWait(Scheduler& scheduler, WaitKind kind, double seconds,
                std::function<bool()> condition, CancellationToken token);

  Scheduler* scheduler_;
  WaitKind kind_;
  double seconds_;
  std::function<bool()> condition_;
  CancellationToken token_;
  std::uint64_t id_ = 0;  // while suspended
  std::exception_ptr error_;
};

class Scheduler : public EngineSystem {
 public:
  // On the clocks of Engine::Current().
  Scheduler();
  explicit Scheduler(const Time& time);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  // Coroutines still waiting are destroyed without being resumed.
  ~Scheduler() override;

  // Seconds of game time (scaled by Time::timeScale); negative counts as zero.
  SchedulerWait Delay(double seconds, CancellationToken token = {});
  SchedulerWait DelayUnscaled(double seconds, CancellationToken token = {});
  // On Time::realtimeSinceStartup, which runs on while the game stalls.
  SchedulerWait DelayRealtime(double seconds, CancellationToken token = {});
  // Resumes in the next frame's FrameUpdate.
  SchedulerWait NextFrame(CancellationToken token = {});
  // Resumes in the next physics tick, after the components' FixedUpdate.
  SchedulerWait WaitForFixedUpdate(CancellationToken token = {});
  // Ready at once when `condition` holds, else checked every frame; its exception is rethrown.
  SchedulerWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

  // Thread-safe: `work` runs on the main thread in the next FrameUpdate, before waits resume.
  // An exception it throws is logged.
  void Post(std::function<void()> work);
  // Thread-safe: another thread's completion will arrive through PostExpected.
  void ExpectPost();
  void PostExpected(std::function<void()> work);
  // Blocks until work has been posted or `timeout` has passed, and not at all while no post is
  // expected; true when there is work. For loops that wait on other threads in real time.
  bool WaitForPost(std::chrono::milliseconds timeout);

  std::size_t waitingCount() const { return waits_.size(); }

  void FixedStep() override;
  void FrameUpdate() override;

 private:
  friend class SchedulerWait;

  struct Wait {
    WaitKind kind;
    double due;          // on the wait's own clock; for the others, game time when awaited
    std::int64_t frame;  // the frame it was awaited in
    std::function<bool()> condition;
    std::coroutine_handle<> handle;
    SchedulerWait* awaiter;
    CancellationRegistration onCancel;
    bool cancelled = false;
    bool queued = false;  // picked to resume in the step under way
  };
  struct Ready {
    double due;
    std::uint64_t id;
    std::exception_ptr error;
  };
  struct Due {
    double due;
    std::uint64_t id;
    bool operator>(const Due& other) const {
      return due != other.due ? due > other.due : id > other.id;
    }
  };
  static constexpr int kClocks = 3;

  SchedulerWait MakeWait(WaitKind kind, double seconds, std::function<bool()> condition,
                         CancellationToken token);
  void Add(SchedulerWait& awaiter, std::coroutine_handle<> handle);
  void Remove(std::uint64_t id) noexcept;
  void OnCancelled(std::uint64_t id);
  double Now(WaitKind kind) const;
  // Whether the wait may resume now, and with which exception.
  bool IsReady(Wait& wait, std::exception_ptr& error) const;
  // Queues the wait to resume in this step when it is ready; false when it must wait on.
  bool Pick(std::uint64_t id);
  void PickFrom(std::vector<std::uint64_t>& waiting);
  void PickDueDelays();
  void PickCancelledDelays();
  void ResumeReady(bool fixedStep);
  void Resume(const Ready& ready);
  void RunPosts();

  const Time& time_;
  std::unordered_map<std::uint64_t, Wait> waits_;
  std::uint64_t nextId_ = 1;
  // Delays by due time, one min-heap per clock; entries of waits gone are skipped when popped.
  std::vector<Due> delays_[kClocks];
  std::vector<std::uint64_t> cancelledDelays_;
  std::vector<std::uint64_t> everyFrame_;  // next frame and conditions
  std::vector<std::uint64_t> fixedStep_;
  std::vector<std::uint64_t> scratch_;
  std::vector<Ready> ready_;

  std::mutex postsMutex_;
  std::condition_variable posted_;
  int expectedPosts_ = 0;
  std::vector<std::function<void()>> posts_;
  std::vector<std::function<void()>> running_;
};

// Shortcuts on the scheduler of Engine::Current() (std::logic_error when none is installed).
Scheduler& CurrentScheduler();
SchedulerWait Delay(double seconds, CancellationToken token = {});
SchedulerWait DelayUnscaled(double seconds, CancellationToken token = {});
SchedulerWait DelayRealtime(double seconds, CancellationToken token = {});
SchedulerWait NextFrame(CancellationToken token = {});
SchedulerWait WaitForFixedUpdate(CancellationToken token = {});
SchedulerWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

// Completes when the scene is active; rethrows the scene builder's exception.
Task<void> Await(std::shared_ptr<SceneLoadOperation> operation);

}  // namespace engine
