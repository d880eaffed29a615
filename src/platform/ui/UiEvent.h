// A list of callbacks a control raises (a button's click, a slider's value), like UnityEvent.
// Listeners added or removed while it is raised take effect from the next Invoke.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Observable.h"
#include "platform/core/Unit.h"

namespace engine {

namespace detail {
template <class... Args>
struct EventValue {
  using type = Unit;
};
template <class Arg>
struct EventValue<Arg> {
  using type = std::decay_t<Arg>;
};
}  // namespace detail

template <class... Args>
class UiEvent {
  static_assert(sizeof...(Args) <= 1, "UiEvent carries at most one value");

 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = int;
  using Value = typename detail::EventValue<Args...>::type;

  UiEvent() : state_(std::make_shared<State>()) {}
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  ListenerId AddListener(Listener listener) {
    state_->listeners.push_back({++state_->lastId, std::move(listener)});
    return state_->lastId;
  }
  void RemoveListener(ListenerId id) { state_->Remove(id); }
  void RemoveAllListeners() { state_->listeners.clear(); }
  std::size_t listenerCount() const { return state_->listeners.size(); }

  void Invoke(Args... args) const {
    auto state = state_;  // a listener may destroy the control
    auto round = state->listeners;
    for (auto& entry : round)
      entry.fn(args...);
  }

  // A stream of every Invoke while subscribed (a listener under the hood, so
  // RemoveAllListeners ends it too). Silent once the event is gone.
  Observable<Value> AsObservable() const {
    std::weak_ptr<State> weak = state_;
    return Observable<Value>([weak](Observer<Value> observer) {
      auto state = weak.lock();
      if (!state)
        return Disposable{};
      ListenerId id = ++state->lastId;
      state->listeners.push_back({id, [observer](Args... args) {
                                    if constexpr (sizeof...(Args) == 0)
                                      observer.Next(Unit{});
                                    else
                                      observer.Next(args...);
                                  }});
      return Disposable([weak, id] {
        if (auto live = weak.lock())
          live->Remove(id);
      });
    });
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  struct State {
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
    void Remove(ListenerId id) {
      std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
