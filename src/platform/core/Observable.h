// Cold, composable streams of values: Observable<T>, its observers and its operators.
// Everything is synchronous and runs on the main thread.
#pragma once

#include "platform/core/Unit.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Disposable.h"

namespace engine {

// Two consecutive values of a stream (Pairwise).
template <class T>
struct Pair {
  T previous;
  T current;
  bool operator==(const Pair&) const = default;
};

// What a stream calls: each value, then at most once its end. Either callback may be empty.
template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void()> onCompleted;

  // An empty callback drops the value, so operators can forward without checking.
  void Next(const T& value) const {
    if (onNext)
      onNext(value);
  }
  void Completed() const {
    if (onCompleted)
      onCompleted();
  }
};

namespace detail {

// An operator's handle on its source. The source may deliver (and the operator finish) before
// Subscribe has returned the handle; Set then disposes it at once.
class UpstreamSlot {
 public:
  void Set(Disposable handle) {
    if (released_)
      handle.Dispose();
    else
      handle_ = std::move(handle);
  }
  void Release() {
    // Set first, so that code run by the disposal already sees released(), and a handle arriving
    // later is disposed by Set.
    released_ = true;
    handle_.Dispose();
  }
  bool released() const { return released_; }

 private:
  Disposable handle_;
  bool released_ = false;
};

// Operators call this while the stream is being built, so a bad count throws there and not at
// Subscribe. Zero is allowed.
inline void RequireCount(const char* operatorName, int count) {
  if (count < 0)
    throw std::invalid_argument(std::string(operatorName) + ": negative count " +
                                std::to_string(count));
}

// Joins several handles into one. The returned Disposable's callback shares ownership of the
// group, which keeps the handles alive until then.
template <class... Handles>
Disposable Together(Handles... handles) {
  auto group = std::make_shared<CompositeDisposable>();
  (group->Add(std::move(handles)), ...);
  return Disposable([group] { group->Dispose(); });
}

}  // namespace detail

// A stream that starts anew for every subscriber. Copies are cheap and share the definition.
// A default-constructed stream never emits.
template <class T>
class Observable {
 public:
  using value_type = T;
  using SubscribeFn = std::function<Disposable(Observer<T>)>;

  Observable() = default;
  // The function is held const and shared, so per-subscriber state must be created inside it, on
  // each call, and not captured from outside.
  explicit Observable(SubscribeFn subscribe)
      : subscribe_(std::make_shared<const SubscribeFn>(std::move(subscribe))) {}

  // Runs the definition anew. A source may deliver values, and even complete, before this returns.
  // A default-constructed stream calls neither callback, so it never completes either.
  [[nodiscard]] Disposable Subscribe(Observer<T> observer) const {
    return subscribe_ ? (*subscribe_)(std::move(observer)) : Disposable{};
  }
  [[nodiscard]] Disposable Subscribe(std::function<void(const T&)> onNext,
                                     std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }

  // The result type is decayed, so a selector that returns a reference still gives a stream of
  // values. Completion passes straight through.
  template <class F>
  auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Observable<R>([source = *this, selector](Observer<R> out) {
      return source.Subscribe(Observer<T>{
          [selector, out](const T& value) { out.Next(selector(value)); }, out.onCompleted});
    });
  }

  // Rejected values vanish silently; completion is forwarded even when nothing passed.
  template <class Predicate>
  Observable Where(Predicate predicate) const {
    return Observable([source = *this, predicate](Observer<T> out) {
      return source.Subscribe(Observer<T>{[predicate, out](const T& value) {
                                            if (predicate(value))
                                              out.Next(value);
                                          },
                                          out.onCompleted});
    });
  }

  Observable<Unit> AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
  }

  // Drops the first `count` values.
  Observable Skip(int count) const {
    detail::RequireCount("Skip", count);
    return Observable([source = *this, count](Observer<T> out) {
      // Created per subscription, so each subscriber skips its own values. It is shared because
      // copies of the callback must count together. Skip(2) on 5, 6, 7 goes 2, 1, 0 and passes 7.
      auto left = std::make_shared<int>(count);
      return source.Subscribe(Observer<T>{[left, out](const T& value) {
                                            if (*left > 0)
                                              --*left;
                                            else
                                              out.Next(value);
                                          },
                                          out.onCompleted});
    });
  }

  // Passes the first `count` values, then completes and leaves the source.
  Observable Take(int count) const {
    detail::RequireCount("Take", count);
    return Observable([source = *this, count](Observer<T> out) {
      // Completes without subscribing to the source at all, so the source's side effects don't
      // happen.
      if (count == 0) {
        out.Completed();
        return Disposable{};
      }
      struct State {
        detail::UpstreamSlot source;
        int left;
      };
      auto state = std::make_shared<State>(State{{}, count});
      // Reached from the last value or from the source's own end, whichever comes first; the
      // released check lets only one of them complete. Releasing before Completed means the source
      // is already left when the observer reacts.
      auto finish = [state, out] {
        if (state->source.released())
          return;
        state->source.Release();
        out.Completed();
      };
      // A synchronous source can finish inside Subscribe, before there is a handle to release; the
      // slot then disposes it on arrival. The left == 0 test covers the time during the last
      // out.Next, when the slot is not yet released but a nested value must not pass.
      state->source.Set(source.Subscribe(Observer<T>{[state, out, finish](const T& value) {
                                                       if (state->source.released() ||
                                                           state->left == 0)
                                                         return;
                                                       // Counted before delivery, so a value emitted from
                                                       // within out.Next sees the reduced count. Take(2) on
                                                       // 1, 2, 3 passes 1 and 2, completes, and drops 3.
                                                       --state->left;
                                                       out.Next(value);
                                                       if (state->left == 0)
                                                         finish();
                                                     },
                                                     finish}));
      // Disposing by hand releases without completing; a later finish then returns early.
      return Disposable([state] { state->source.Release(); });
    });
  }
  // Completes without a value when the source ends empty.
  Observable First() const { return Take(1); }

  // Drops values equal to the one passed before.
  Observable DistinctUntilChanged() const {
    return Observable([source = *this](Observer<T> out) {
      // Starts empty, so the first value passes whatever it is. Only neighbours are compared: 5,
      // 5, 6, 5 gives 5, 6, 5. T needs operator==.
      auto last = std::make_shared<std::optional<T>>();
      return source.Subscribe(Observer<T>{[last, out](const T& value) {
                                            if (*last && **last == value)
                                              return;
                                            *last = value;
                                            // The value is stored before this call, so one emitted
                                            // from inside it is compared with the newest.
                                            out.Next(value);
                                          },
                                          out.onCompleted});
    });
  }

  // Each value with the one before it, from the second value on.
  Observable<Pair<T>> Pairwise() const {
    return Observable<Pair<T>>([source = *this](Observer<Pair<T>> out) {
      auto previous = std::make_shared<std::optional<T>>();
      return source.Subscribe(Observer<T>{[previous, out](const T& value) {
                                            // Stores the new value and takes out the old in one
                                            // step, before the observer runs. 1, 2, 3 gives (1, 2)
                                            // and (2, 3); a single value gives no pair.
                                            std::optional<T> before =
                                                std::exchange(*previous, value);
                                            if (before)
                                              out.Next(Pair<T>{*before, value});
                                          },
                                          out.onCompleted});
    });
  }

  // selector(latest of this, latest of other) whenever either emits, once both have emitted.
  // Completes when both sources have completed.
  template <class U, class F>
  auto CombineLatest(const Observable<U>& other, F selector) const
      -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
    return Observable<R>([left = *this, right = other, selector](Observer<R> out) {
      // Shared by both subscriptions. A side that has completed keeps its last value here, and the
      // other side goes on combining with it.
      struct State {
        std::optional<T> left;
        std::optional<U> right;
        int completed = 0;
      };
      auto state = std::make_shared<State>();
      auto emit = [state, selector, out] {
        if (state->left && state->right)
          out.Next(selector(*state->left, *state->right));
      };
      auto complete = [state, out] {
        // Relies on each source completing at most once; two ends from one source would be taken
        // for both.
        if (++state->completed == 2)
          out.Completed();
      };
      // The left side is subscribed first, which shows with synchronous sources: if left delivers
      // 1, 2, 3 at once and right then 10, the only result is selector(3, 10).
      Disposable fromLeft = left.Subscribe(Observer<T>{[state, emit](const T& value) {
                                                         state->left = value;
                                                         emit();
                                                       },
                                                       complete});
      Disposable fromRight = right.Subscribe(Observer<U>{[state, emit](const U& value) {
                                                           state->right = value;
                                                           emit();
                                                         },
                                                         complete});
      return detail::Together(std::move(fromLeft), std::move(fromRight));
    });
  }

  // Defined below the free Merge, which it calls.
  Observable Merge(const Observable& other) const;

 private:
  std::shared_ptr<const SubscribeFn> subscribe_;
};

// The values of all sources as they come; completes when every source has completed.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return Observable<T>([sources = std::move(sources)](Observer<T> out) {
    // Without sources no completion would ever count down to zero, so the end is sent here.
    if (sources.empty()) {
      out.Completed();
      return Disposable{};
    }
    // Set to the full number before the first subscription, so a source that completes while being
    // subscribed can't end the merge before the others have joined.
    auto running = std::make_shared<std::size_t>(sources.size());
    auto group = std::make_shared<CompositeDisposable>();
    // Subscribes in list order, so a synchronous source delivers all its values before the next
    // one starts.
    for (const Observable<T>& source : sources)
      group->Add(source.Subscribe(Observer<T>{out.onNext, [running, out] {
                                                if (--*running == 0)
                                                  out.Completed();
                                              }}));
    return Disposable([group] { group->Dispose(); });
  });
}

template <class T>
Observable<T> Observable<T>::Merge(const Observable& other) const {
  // The engine:: prefix is needed because the member's name hides the free function here.
  return engine::Merge<T>({*this, other});
}

}  // namespace engine
