/*
 * Tracks how a task ends: its state holds at most one waiting coroutine, which Finish hands back
 * to be resumed and Abandon destroys. An exception stays in the state until it is observed;
 * otherwise it is reported once, unless it is a cancellation, at the latest by the destructor.
 * AllFinished and FirstFinished await states directly, without claiming them, so their callers can
 * still take the results.
 */
#include "platform/core/Task.h"

#include <stdexcept>

#include "platform/core/Cancellation.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

void LogUnobserved(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    log::Error("unobserved task exception: {}", e.what());
  } catch (...) {
    log::Error("unobserved task exception of unknown type");
  }
}

UnobservedExceptionHandler& Handler() {
  static UnobservedExceptionHandler handler = LogUnobserved;
  return handler;
}

bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

UnobservedExceptionHandler SetUnobservedExceptionHandler(UnobservedExceptionHandler handler) {
  if (!handler)
    handler = LogUnobserved;
  return std::exchange(Handler(), std::move(handler));
}

namespace detail {

void ThrowEmptyTask() {
  throw std::logic_error("empty task: it was moved from or never started");
}

void ThrowAlreadyCompleted() {
  throw std::logic_error("task completion source: the task is already completed");
}

TaskStateBase::~TaskStateBase() {
  ReportIfUnobserved();
}

void TaskStateBase::Suspend(std::coroutine_handle<> waiter) {
  if (waiter_)
    throw std::logic_error("a task can have only one waiter");
  waiter_ = waiter;
}

void TaskStateBase::Unsuspend(std::coroutine_handle<> waiter) noexcept {
  if (waiter_ == waiter)
    waiter_ = {};
}

void TaskStateBase::Claim() {
  if (claimed_)
    throw std::logic_error("a task can be awaited only once");
  claimed_ = true;
}

// The no-op handle lets callers resume or transfer to the result without checking whether anyone
// waits.
std::coroutine_handle<> TaskStateBase::Finish() noexcept {
  done_ = true;
  if (forgotten_)
    ReportIfUnobserved();
  std::coroutine_handle<> next = std::exchange(waiter_, {});
  return next ? next : std::noop_coroutine();
}

// The waiter is cleared first because destroying its frame runs the awaiter's destructor, which
// calls Unsuspend on this state.
void TaskStateBase::Abandon() noexcept {
  if (auto waiter = std::exchange(waiter_, {}))
    waiter.destroy();
}

void TaskStateBase::Forget() noexcept {
  forgotten_ = true;
  if (done_)
    ReportIfUnobserved();
}

void TaskStateBase::RethrowIfFaulted() {
  observed_ = true;
  if (error_)
    std::rethrow_exception(error_);
}

void TaskStateBase::RequireDone() const {
  if (!done_)
    throw std::logic_error("the task has not finished yet");
  if (claimed_)
    throw std::logic_error("the task's result was taken by co_await");
}

void TaskStateBase::ReportIfUnobserved() noexcept {
  if (!error_ || observed_)
    return;
  // Set before the handler runs, so the destructor does not report the same exception again after
  // Forget or Finish has.
  observed_ = true;
  if (IsCancellation(error_))
    return;
  try {
    Handler()(error_);
  } catch (...) {
    // A failing reporter must not take the game down.
  }
}

// Faults are read only after the last wait, so an early failure does not cut the waiting short. If
// states 1 and 2 fail, the error of 1 is rethrown and both count as observed.
Task<void> AllFinished(std::vector<std::shared_ptr<TaskStateBase>> states) {
  for (const auto& state : states)
    co_await StateAwaiter(state);
  std::exception_ptr first;
  for (const auto& state : states) {
    if (!state->faulted())
      continue;
    if (!first)
      first = state->error();
    state->MarkObserved();
  }
  if (first)
    std::rethrow_exception(first);
}

namespace {
Task<void> Relay(std::shared_ptr<TaskStateBase> state, std::size_t index,
                 TaskCompletionSource<std::size_t> winner) {
  co_await StateAwaiter(state);
  winner.TrySetResult(index);
}
}  // namespace

Task<std::size_t> FirstFinished(std::vector<std::shared_ptr<TaskStateBase>> states) {
  if (states.empty())
    throw std::invalid_argument("WhenAny needs at least one task");
  TaskCompletionSource<std::size_t> winner;
  // Each relay starts at once, so among states already done the lowest index wins; later relays
  // find the winner set and their TrySetResult changes nothing.
  for (std::size_t i = 0; i < states.size(); ++i)
    Relay(states[i], i, winner).Forget();
  std::size_t first = co_await winner.Task();
  states[first]->RethrowIfFaulted();
  co_return first;
}

}  // namespace detail

// An empty handle in the list makes StatesOf throw inside the coroutine, so the error arrives
// through the returned task.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
  co_await detail::AllFinished(detail::StatesOf(tasks));
}

Task<std::size_t> WhenAny(std::vector<Task<void>> tasks) {
  co_return co_await detail::FirstFinished(detail::StatesOf(tasks));
}

}  // namespace engine
