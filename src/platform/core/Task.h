// Coroutine tasks: Task<T> runs at once when called (up to its first suspension), can be
// co_awaited from another task, and carries its result or exception to whoever awaits it.
//
// The coroutine frame never belongs to the Task handle: it destroys itself when the body ends,
// leaving the result in state shared with the handle, so dropping a Task never cuts a coroutine
// short. A frame that can never finish (its scheduler or completion source went away) is
// destroyed together with the coroutines waiting on it; none of them is resumed.
#pragma once

#include "platform/core/Unit.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

// What a void task contributes to the tuple of WhenAll.

template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, Unit, T>;

// Called with every exception that no one observed: from a task that was forgotten or dropped
// before its result was read. Cancellation is not reported. The default writes an error log.
using UnobservedExceptionHandler = std::function<void(std::exception_ptr)>;
// Installs `handler` (empty: the default) and returns the previous one.
UnobservedExceptionHandler SetUnobservedExceptionHandler(UnobservedExceptionHandler handler);

namespace detail {

[[noreturn]] void ThrowEmptyTask();
[[noreturn]] void ThrowAlreadyCompleted();

// Completion shared between a coroutine (or a completion source) and the Task handles.
class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase();

  bool done() const { return done_; }
  bool faulted() const { return error_ != nullptr; }
  std::exception_ptr error() const { return error_; }

  // Stores the one coroutine to resume on completion.
  void Suspend(std::coroutine_handle<> waiter);
  // The waiter was destroyed before it was resumed.
  void Unsuspend(std::coroutine_handle<> waiter) noexcept;
  // Reserves the single await (or result read); throws std::logic_error on a second one.
  void Claim();
  void Fail(std::exception_ptr error) noexcept { error_ = std::move(error); }
  // Marks the task done and returns the waiter to run next (a no-op handle when none).
  std::coroutine_handle<> Finish() noexcept;
  // Nothing will ever finish this task: the waiting coroutines are destroyed, not resumed.
  void Abandon() noexcept;
  // From now on nobody will look at the result; an exception goes to the unobserved handler.
  void Forget() noexcept;
  void MarkObserved() noexcept { observed_ = true; }
  void RethrowIfFaulted();
  void RequireDone() const;

 private:
  void ReportIfUnobserved() noexcept;

  std::coroutine_handle<> waiter_;
  std::exception_ptr error_;
  bool done_ = false;
  bool claimed_ = false;
  bool observed_ = false;
  bool forgotten_ = false;
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  template <class U>
  void SetValue(U&& value) {
    value_.emplace(std::forward<U>(value));
  }
  T& Value() {
    RethrowIfFaulted();
    return *value_;
  }
  T Take() { return std::move(Value()); }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
 public:
  void Value() { RethrowIfFaulted(); }
  void Take() { RethrowIfFaulted(); }
};

// Resumes the coroutine at the end of its body: hands over to the waiter and frees the frame.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
    std::shared_ptr<TaskStateBase> state = self.promise().state();
    std::coroutine_handle<> next = state->Finish();
    self.destroy();
    return next;
  }
  void await_resume() const noexcept {}
};

template <class T>
class PromiseBase {
 public:
  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;
  // A frame destroyed before its body ended takes its waiters with it.
  ~PromiseBase() {
    if (!state_->done())
      state_->Abandon();
  }

  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { state_->Fail(std::current_exception()); }
  const std::shared_ptr<TaskState<T>>& state() const { return state_; }

 protected:
  std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
};

template <class T>
class Promise : public PromiseBase<T> {
 public:
  template <class U = T>
  void return_value(U&& value) {
    this->state_->SetValue(std::forward<U>(value));
  }
};

template <>
class Promise<void> : public PromiseBase<void> {
 public:
  void return_void() const noexcept {}
};

// Suspends until a task's state is done; unregisters itself when destroyed unresumed.
class StateAwaiter {
 public:
  explicit StateAwaiter(std::shared_ptr<TaskStateBase> state) : base_(std::move(state)) {}
  StateAwaiter(const StateAwaiter&) = delete;
  StateAwaiter& operator=(const StateAwaiter&) = delete;
  ~StateAwaiter() {
    if (waiting_)
      base_->Unsuspend(waiting_);
  }
  bool await_ready() const noexcept { return base_->done(); }
  void await_suspend(std::coroutine_handle<> self) {
    base_->Suspend(self);
    waiting_ = self;
  }
  void await_resume() noexcept { waiting_ = {}; }

 private:
  std::shared_ptr<TaskStateBase> base_;
  std::coroutine_handle<> waiting_;
};

template <class T>
class TaskAwaiter : public StateAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state)
      : StateAwaiter(state), state_(std::move(state)) {
    state_->Claim();
  }
  T await_resume() {
    StateAwaiter::await_resume();
    return state_->Take();
  }

 private:
  std::shared_ptr<TaskState<T>> state_;
};

struct TaskAccess;

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
  static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer");

 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  // An empty handle; awaiting it or reading it throws std::logic_error.
  Task() = default;
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->Fail(std::move(error));
    state->Finish();
    return Task(std::move(state));
  }
  template <class U = T>
  requires(!std::is_void_v<U>) static Task FromResult(U&& value) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->SetValue(std::forward<U>(value));
    state->Finish();
    return Task(std::move(state));
  }
  static Task CompletedTask() requires std::is_void_v<T> {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->Finish();
    return Task(std::move(state));
  }

  bool valid() const { return state_ != nullptr; }
  bool IsCompleted() const { return State().done(); }
  bool IsFaulted() const { return State().done() && State().faulted(); }

  // The result of a finished task (rethrows its exception); std::logic_error while it runs or
  // after it was awaited.
  std::add_lvalue_reference_t<T> Result() const {
    State().RequireDone();
    State().MarkObserved();
    return State().Value();
  }

  // Lets the task run on unobserved; an exception it ends with goes to the unobserved handler.
  void Forget() {
    State().Forget();
    state_.reset();
  }

  detail::TaskAwaiter<T> operator co_await() const {
    return detail::TaskAwaiter<T>(CheckedState());
  }

 private:
  friend class detail::PromiseBase<T>;
  friend struct detail::TaskAccess;
  template <class>
  friend class TaskCompletionSource;

  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
  detail::TaskState<T>& State() const { return *CheckedState(); }
  const std::shared_ptr<detail::TaskState<T>>& CheckedState() const;

  std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

struct TaskAccess {
  template <class T>
  static std::shared_ptr<TaskState<T>> State(const Task<T>& task) {
    return task.CheckedState();
  }
  template <class T>
  static TaskValue<T> Take(const Task<T>& task) {
    if constexpr (std::is_void_v<T>) {
      task.CheckedState()->Take();
      return Unit{};
    } else {
      return task.CheckedState()->Take();
    }
  }
};

template <class T>
Task<T> PromiseBase<T>::get_return_object() noexcept {
  return Task<T>(state_);
}

// Waits until every state is done, then rethrows the exception of the first failed one (in the
// order given); the others count as observed.
Task<void> AllFinished(std::vector<std::shared_ptr<TaskStateBase>> states);
// The index of the first state to finish; rethrows its exception when it failed.
Task<std::size_t> FirstFinished(std::vector<std::shared_ptr<TaskStateBase>> states);

template <class... Ts>
std::vector<std::shared_ptr<TaskStateBase>> StatesOf(const Task<Ts>&... tasks) {
  return {TaskAccess::State(tasks)...};
}

template <class T>
std::vector<std::shared_ptr<TaskStateBase>> StatesOf(const std::vector<Task<T>>& tasks) {
  std::vector<std::shared_ptr<TaskStateBase>> states;
  states.reserve(tasks.size());
  for (const Task<T>& task : tasks)
    states.push_back(TaskAccess::State(task));
  return states;
}

}  // namespace detail

template <class T>
const std::shared_ptr<detail::TaskState<T>>& Task<T>::CheckedState() const {
  if (!state_)
    detail::ThrowEmptyTask();
  return state_;
}

// A task completed by hand: platform services (I/O, scene loads, the backend) hand these out.
// Copies share one task. When the last copy goes away unset, the task is abandoned: whoever
// awaits it is destroyed, never resumed. Main thread only.
template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : source_(std::make_shared<Source>()) {}

  ::engine::Task<T> Task() const { return ::engine::Task<T>(source_->state); }
  bool IsCompleted() const { return source_->state->done(); }

  template <class U = T>
  requires(!std::is_void_v<U>) void SetResult(U&& value) {
    RequirePending();
    TrySetResult(std::forward<U>(value));
  }
  template <class U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U&& value) {
    if (IsCompleted())
      return false;
    source_->state->SetValue(std::forward<U>(value));
    Complete();
    return true;
  }
  void SetResult() requires std::is_void_v<T> {
    RequirePending();
    TrySetResult();
  }
  bool TrySetResult() requires std::is_void_v<T> {
    if (IsCompleted())
      return false;
    Complete();
    return true;
  }
  void SetException(std::exception_ptr error) {
    RequirePending();
    TrySetException(std::move(error));
  }
  bool TrySetException(std::exception_ptr error) {
    if (IsCompleted())
      return false;
    source_->state->Fail(std::move(error));
    Complete();
    return true;
  }

 private:
  struct Source {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source() {
      if (!state->done())
        state->Abandon();
    }
  };

  void RequirePending() const {
    if (IsCompleted())
      detail::ThrowAlreadyCompleted();
  }
  // Resumes the waiter inline, like the end of a coroutine body would.
  void Complete() { source_->state->Finish().resume(); }

  std::shared_ptr<Source> source_;
};

// Completes when every task has finished, with their results in order (Unit for void tasks).
// When some failed, rethrows the exception of the first failed task in argument order, once all
// have finished.
template <class... Ts>
requires(sizeof...(Ts) > 0) Task<std::tuple<TaskValue<Ts>...>> WhenAll(Task<Ts>... tasks) {
  co_await detail::AllFinished(detail::StatesOf(tasks...));
  co_return std::tuple<TaskValue<Ts>...>{detail::TaskAccess::Take(tasks)...};
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  co_await detail::AllFinished(detail::StatesOf(tasks));
  std::vector<T> results;
  results.reserve(tasks.size());
  for (Task<T>& task : tasks)
    results.push_back(detail::TaskAccess::Take(task));
  co_return results;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// Completes when the first task finishes, with its index (and result); rethrows its exception
// when it failed. The others run on; their exceptions go to the unobserved handler.
// An empty list fails the task with std::invalid_argument.
template <class T>
requires(!std::is_void_v<T>) Task<std::pair<std::size_t, T>> WhenAny(std::vector<Task<T>> tasks) {
  std::size_t first = co_await detail::FirstFinished(detail::StatesOf(tasks));
  co_return std::pair<std::size_t, T>{first, detail::TaskAccess::Take(tasks[first])};
}

Task<std::size_t> WhenAny(std::vector<Task<void>> tasks);

// Runs `work` now and hands back its result, or its exception, as a completed task.
template <class F>
auto RunNow(F&& work) -> Task<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  try {
    if constexpr (std::is_void_v<R>) {
      work();
      return Task<void>::CompletedTask();
    } else {
      return Task<R>::FromResult(work());
    }
  } catch (...) {
    return Task<R>::FromException(std::current_exception());
  }
}

}  // namespace engine
