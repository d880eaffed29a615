// A task that a background thread completes and that finishes on the main thread: the outcome is
// handed to the scheduler with Post, so whoever awaits the task resumes in a later frame.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "platform/Backend.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Task.h"

namespace engine {

// A failure as the backend reports it: a BackendError stays as it is, anything else becomes an
// Internal one carrying its message.
std::exception_ptr AsBackendError(std::exception_ptr error);

template <class T>
class MainThreadCompletion {
 public:
  // On the main thread.
  explicit MainThreadCompletion(Scheduler& scheduler) : scheduler_(&scheduler) {
    scheduler.ExpectPost();
  }

  Task<T> task() const { return source_.Task(); }

  // On any thread, once: runs `work` here and finishes the task with its result or failure.
  template <class F>
  void Complete(F&& work) {
    try {
      if constexpr (std::is_void_v<T>) {
        std::forward<F>(work)();
        Post([](TaskCompletionSource<T>& source) { source.SetResult(); });
      } else {
        Post([value = std::forward<F>(work)()](TaskCompletionSource<T>& source) mutable {
          source.SetResult(std::move(value));
        });
      }
    } catch (...) {
      Fail(std::current_exception());
    }
  }

  void Fail(std::exception_ptr error) {
    Post([error = AsBackendError(std::move(error))](TaskCompletionSource<T>& source) {
      source.SetException(error);
    });
  }

 private:
  // The source moves into the posted work, so this thread keeps no share of the task.
  template <class Finish>
  void Post(Finish finish) {
    scheduler_->PostExpected(
        [source = std::move(source_), finish = std::move(finish)]() mutable { finish(source); });
  }

  Scheduler* scheduler_;
  TaskCompletionSource<T> source_;
};

}  // namespace engine
