/*
 * Parks coroutines that await a delay, a frame, a fixed step or a condition, and resumes them from
 * the engine's steps. Awaiting a SchedulerWait calls Add, which files the wait in waits_ under an
 * id and puts that id in a heap per delay clock or in a polled list. FrameUpdate and FixedStep
 * first pick every ready wait into ready_, then sort and resume them. waits_ alone decides whether
 * a wait still exists; the heaps and lists may hold ids already gone. Only the posts are guarded
 * by a mutex, so everything else belongs to one thread.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {
// Clocks are sums of frame deltas; a due time reached up to rounding counts as reached.
constexpr double kClockSlack = 1e-9;

// The delay clocks, in the order of Scheduler::delays_.
constexpr WaitKind kClockKinds[] = {WaitKind::GameTime, WaitKind::UnscaledTime, WaitKind::Realtime};

bool IsDelay(WaitKind kind) {
  return kind == WaitKind::GameTime || kind == WaitKind::UnscaledTime || kind == WaitKind::Realtime;
}

// Gives the index into delays_. Valid for delay kinds only; another kind would yield an index past
// the last clock.
int ClockOf(WaitKind kind) {
  return static_cast<int>(std::find(std::begin(kClockKinds), std::end(kClockKinds), kind) -
                          std::begin(kClockKinds));
}
}  // namespace

SchedulerWait::SchedulerWait(Scheduler& scheduler, WaitKind kind, double seconds,
                             std::function<bool()> condition, CancellationToken token)
    : scheduler_(&scheduler),
      kind_(kind),
      seconds_(seconds),
      condition_(std::move(condition)),
      token_(std::move(token)) {}

// Taking the id leaves 0 behind, so the source's destructor removes nothing. The scheduler's
// pointer to the awaiter is not updated, so a wait may be moved only before it is suspended.
SchedulerWait::SchedulerWait(SchedulerWait&& other) noexcept
    : scheduler_(other.scheduler_),
      kind_(other.kind_),
      seconds_(other.seconds_),
      condition_(std::move(other.condition_)),
      token_(std::move(other.token_)),
      id_(std::exchange(other.id_, 0)),
      error_(std::move(other.error_)) {}

SchedulerWait::~SchedulerWait() {
  // A nonzero id means the coroutine frame is being destroyed while still parked; without the
  // removal the scheduler would resume a dead handle.
  if (id_ != 0)
    scheduler_->Remove(id_);
}

// Finishes without suspending when the token is already cancelled, or when the condition already
// holds or throws; errors are kept for await_resume to throw. The other kinds always suspend, so
// even a delay of 0 seconds waits for a scheduler step.
bool SchedulerWait::await_ready() {
  if (token_.IsCancellationRequested()) {
    error_ = std::make_exception_ptr(OperationCanceledException());
    return true;
  }
  if (kind_ != WaitKind::Condition)
    return false;
  try {
    return condition_();
  } catch (...) {
    error_ = std::current_exception();
    return true;
  }
}

void SchedulerWait::await_suspend(std::coroutine_handle<> self) {
  scheduler_->Add(*this, self);
}

void SchedulerWait::await_resume() {
  if (error_)
    std::rethrow_exception(std::exchange(error_, nullptr));
}

Scheduler::Scheduler() : Scheduler(Engine::Current().time()) {}

Scheduler::Scheduler(const Time& time) : time_(time) {}

Scheduler::~Scheduler() {
  {
    // The dropped work is destroyed after the lock is released, because destructors of captured
    // objects may call Post, which takes the same mutex.
    std::vector<std::function<void()>> dropped;
    {
      std::lock_guard lock(postsMutex_);
      dropped.swap(posts_);
    }
  }
  // Destroying a frame may tear down others (its waiters), which then leave the map themselves.
  while (!waits_.empty()) {
    // The entry leaves the map before its frame is destroyed, so nested removals cannot touch it.
    // Clearing the id on the next line keeps the awaiter's destructor from calling Remove.
    auto node = waits_.extract(waits_.begin());
    node.mapped().awaiter->id_ = 0;
    node.mapped().handle.destroy();
  }
}

SchedulerWait Scheduler::MakeWait(WaitKind kind, double seconds, std::function<bool()> condition,
                                  CancellationToken token) {
  // NaN would pass through std::max and make every comparison with the due time false, so the wait
  // would never end and would upset the heap order. Negative delays become 0.
  if (std::isnan(seconds))
    throw std::invalid_argument("scheduler: a delay of NaN seconds");
  return SchedulerWait(*this, kind, std::max(seconds, 0.0), std::move(condition), std::move(token));
}

SchedulerWait Scheduler::Delay(double seconds, CancellationToken token) {
  return MakeWait(WaitKind::GameTime, seconds, {}, std::move(token));
}

SchedulerWait Scheduler::DelayUnscaled(double seconds, CancellationToken token) {
  return MakeWait(WaitKind::UnscaledTime, seconds, {}, std::move(token));
}

SchedulerWait Scheduler::DelayRealtime(double seconds, CancellationToken token) {
  return MakeWait(WaitKind::Realtime, seconds, {}, std::move(token));
}

SchedulerWait Scheduler::NextFrame(CancellationToken token) {
  return MakeWait(WaitKind::NextFrame, 0.0, {}, std::move(token));
}

SchedulerWait Scheduler::WaitForFixedUpdate(CancellationToken token) {
  return MakeWait(WaitKind::FixedStep, 0.0, {}, std::move(token));
}

SchedulerWait Scheduler::WaitUntil(std::function<bool()> condition, CancellationToken token) {
  if (!condition)
    throw std::invalid_argument("WaitUntil: no condition");
  return MakeWait(WaitKind::Condition, 0.0, std::move(condition), std::move(token));
}

void Scheduler::Post(std::function<void()> work) {
  if (!work)
    throw std::invalid_argument("Post: no work");
  {
    std::lock_guard lock(postsMutex_);
    posts_.push_back(std::move(work));
  }
  // Notified after the lock is released, so a woken WaitForPost does not run straight into a held
  // mutex.
  posted_.notify_all();
}

void Scheduler::ExpectPost() {
  std::lock_guard lock(postsMutex_);
  ++expectedPosts_;
}

void Scheduler::PostExpected(std::function<void()> work) {
  {
    std::lock_guard lock(postsMutex_);
    if (expectedPosts_ > 0)
      --expectedPosts_;
  }
  Post(std::move(work));
}

bool Scheduler::WaitForPost(std::chrono::milliseconds timeout) {
  std::unique_lock lock(postsMutex_);
  // Ends at the first queued post, at the timeout, or at once when nothing is queued and no post
  // is expected. The work is not run here; that is left to RunPosts.
  posted_.wait_for(lock, timeout, [this] { return !posts_.empty() || expectedPosts_ == 0; });
  return !posts_.empty();
}

double Scheduler::Now(WaitKind kind) const {
  switch (kind) {
    case WaitKind::UnscaledTime:
      return time_.unscaledTime();
    case WaitKind::Realtime:
      return time_.realtimeSinceStartup();
    // Waits that are not delays also read the game time; for them it serves only to order the
    // resumes.
    default:
      return time_.time();
  }
}

void Scheduler::Add(SchedulerWait& awaiter, std::coroutine_handle<> handle) {
  std::uint64_t id = nextId_++;
  WaitKind kind = awaiter.kind_;
  // At time 12.0 a delay of 1.5 is due at 13.5; a wait of another kind is due at the moment it
  // began.
  double due = Now(kind) + (IsDelay(kind) ? awaiter.seconds_ : 0.0);
  Wait& wait = waits_[id];
  wait.kind = kind;
  wait.due = due;
  wait.frame = time_.frameCount();
  wait.condition = std::move(awaiter.condition_);
  wait.handle = handle;
  wait.awaiter = &awaiter;
  // From here on the awaiter's destructor takes the wait out of the scheduler.
  awaiter.id_ = id;
  if (IsDelay(kind)) {
    auto& heap = delays_[ClockOf(kind)];
    heap.push_back({due, id});
    // With std::greater the earliest due time sits at the front of the heap.
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
  } else {
    (kind == WaitKind::FixedStep ? fixedStep_ : everyFrame_).push_back(id);
  }
  // Comes last, because OnCancelled looks the wait up by id and needs it to be filed already.
  if (awaiter.token_.CanBeCanceled())
    wait.onCancel = awaiter.token_.Register([this, id] { OnCancelled(id); });
}

void Scheduler::Remove(std::uint64_t id) noexcept {
  // Ids left in the heaps and lists do no harm: Pick drops an id it cannot find in waits_.
  waits_.erase(id);
}

// Only marked here; the coroutine resumes on the next step, never inside Cancel.
void Scheduler::OnCancelled(std::uint64_t id) {
  auto it = waits_.find(id);
  if (it == waits_.end())
    return;
  it->second.cancelled = true;
  // A heap entry would surface only at its due time, so a cancelled delay also goes on a list that
  // the next frame step reads. The other kinds are polled and show their mark by themselves.
  if (IsDelay(it->second.kind))
    cancelledDelays_.push_back(id);
}

// Cancellation wins over the wait's own test. A condition that throws counts as ready, and `error`
// carries the exception to the coroutine.
bool Scheduler::IsReady(Wait& wait, std::exception_ptr& error) const {
  if (wait.cancelled) {
    error = std::make_exception_ptr(OperationCanceledException());
    return true;
  }
  switch (wait.kind) {
    case WaitKind::NextFrame:
      // A wait begun in frame 40 is ready from frame 41 on, however many steps frame 40 still
      // takes.
      return time_.frameCount() > wait.frame;
    case WaitKind::FixedStep:
      return true;
    case WaitKind::Condition:
      try {
        return wait.condition();
      } catch (...) {
        error = std::current_exception();
        return true;
      }
    default:
      return Now(wait.kind) + kClockSlack >= wait.due;
  }
}

// Returns true when the caller can forget the id: the wait is gone, already queued or ready now.
// False means it must be polled again. The queued mark stops a delay that is both due and
// cancelled in one step from being listed twice.
bool Scheduler::Pick(std::uint64_t id) {
  auto it = waits_.find(id);
  if (it == waits_.end() || it->second.queued)
    return true;
  Wait& wait = it->second;
  std::exception_ptr error;
  if (!IsReady(wait, error))
    return false;
  wait.queued = true;
  ready_.push_back({wait.due, id, std::move(error)});
  return true;
}

void Scheduler::PickFrom(std::vector<std::uint64_t>& waiting) {
  // Conditions run user code, which may start new waits on this very list.
  scratch_.clear();
  // Emptying the list first lets waits started by a condition join it while the unmet ids are put
  // back.
  scratch_.swap(waiting);
  for (std::uint64_t id : scratch_)
    if (!Pick(id))
      waiting.push_back(id);
}

void Scheduler::PickDueDelays() {
  for (int clock = 0; clock < kClocks; ++clock) {
    auto& heap = delays_[clock];
    double now = Now(kClockKinds[clock]);
    // Takes entries off the front until the earliest one lies in the future, so delays that are
    // not due cost nothing.
    while (!heap.empty() && heap.front().due <= now + kClockSlack) {
      std::uint64_t id = heap.front().id;
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      heap.pop_back();
      Pick(id);
    }
    // Cancelled long delays would otherwise linger in the heap until their due time.
    if (heap.size() > 64 && heap.size() > 2 * waits_.size()) {
      // Reached when stale entries must outnumber live ones, for example 100 entries against 40
      // waits. Erasing breaks the heap order, so the heap is rebuilt afterwards.
      std::erase_if(heap, [this](const Due& d) { return !waits_.count(d.id); });
      std::make_heap(heap.begin(), heap.end(), std::greater<>());
    }
  }
}

void Scheduler::PickCancelledDelays() {
  scratch_.clear();
  scratch_.swap(cancelledDelays_);
  for (std::uint64_t id : scratch_)
    Pick(id);
}

void Scheduler::ResumeReady(bool fixedStep) {
  if (waits_.empty())
    return;
  // Only waits that exist now take part; those started by resumed coroutines wait a step.
  ready_.clear();
  if (fixedStep) {
    PickFrom(fixedStep_);
  } else {
    PickDueDelays();
    PickCancelledDelays();
    PickFrom(everyFrame_);
  }
  // The earliest due time goes first and equal times go in the order the waits began: id 9 due at
  // 13.5, id 4 at 13.5 and id 12 at 13.0 resume as 12, 4, 9.
  std::sort(ready_.begin(), ready_.end(), [](const Ready& a, const Ready& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
  });
  // Resumed code must not run a scheduler step itself, because that would clear ready_ under this
  // loop.
  for (const Ready& ready : ready_)
    Resume(ready);
}

void Scheduler::Resume(const Ready& ready) {
  auto it = waits_.find(ready.id);
  // A coroutine resumed earlier in this step may have destroyed this one.
  if (it == waits_.end())
    return;
  std::coroutine_handle<> handle = it->second.handle;
  SchedulerWait& awaiter = *it->second.awaiter;
  // The wait is fully detached before the resume, since the coroutine may run to its end and
  // destroy the awaiter. That is why the handle is copied out first.
  awaiter.id_ = 0;
  awaiter.error_ = ready.error;
  waits_.erase(it);
  handle.resume();
}

void Scheduler::RunPosts() {
  {
    std::lock_guard lock(postsMutex_);
    if (posts_.empty())
      return;
    // Swapped out under the lock and run without it, so work may call Post; what it posts runs at
    // the next RunPosts.
    running_.swap(posts_);
  }
  for (auto& work : running_) {
    // A failing item is logged here, so the items after it still run.
    try {
      work();
    } catch (const std::exception& e) {
      log::Error("posted work failed: {}", e.what());
    }
  }
  running_.clear();
}

void Scheduler::FixedStep() {
  ResumeReady(true);
}

void Scheduler::FrameUpdate() {
  // Posts go first, so a condition they fulfil is seen in the same frame.
  RunPosts();
  ResumeReady(false);
}

Scheduler& CurrentScheduler() {
  return Engine::Current().GetSystem<Scheduler>();
}

SchedulerWait Delay(double seconds, CancellationToken token) {
  return CurrentScheduler().Delay(seconds, std::move(token));
}

SchedulerWait DelayUnscaled(double seconds, CancellationToken token) {
  return CurrentScheduler().DelayUnscaled(seconds, std::move(token));
}

SchedulerWait DelayRealtime(double seconds, CancellationToken token) {
  return CurrentScheduler().DelayRealtime(seconds, std::move(token));
}

SchedulerWait NextFrame(CancellationToken token) {
  return CurrentScheduler().NextFrame(std::move(token));
}

SchedulerWait WaitForFixedUpdate(CancellationToken token) {
  return CurrentScheduler().WaitForFixedUpdate(std::move(token));
}

SchedulerWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
  return CurrentScheduler().WaitUntil(std::move(condition), std::move(token));
}

Task<void> Await(std::shared_ptr<SceneLoadOperation> operation) {
  if (!operation)
    throw std::invalid_argument("Await: no scene load operation");
  TaskCompletionSource<void> loaded;
  // The callback is stored inside the operation, so capturing the shared pointer would make the
  // operation keep itself alive; the raw pointer avoids that cycle. For an operation already done,
  // OnCompleted runs the callback at once.
  SceneLoadOperation* op = operation.get();
  op->OnCompleted([loaded, op]() mutable {
    if (op->error())
      loaded.SetException(op->error());
    else
      loaded.SetResult();
  });
  return loaded.Task();
}

}  // namespace engine
