// A value that tells its subscribers about itself: at once on subscribing, then on every change.
#pragma once

#include <memory>
#include <utility>

#include "platform/core/Subject.h"

namespace engine {

// The reading side of a ReactiveProperty; hand this out where others may only watch.
template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
 public:
  ReadOnlyReactiveProperty(const ReadOnlyReactiveProperty&) = delete;
  ReadOnlyReactiveProperty& operator=(const ReadOnlyReactiveProperty&) = delete;

  const T& Value() const { return core_->value; }

 protected:
  struct Core {
    explicit Core(T initial) : value(std::move(initial)) {}
    T value;
    detail::ObserverList<T> observers;
  };

  explicit ReadOnlyReactiveProperty(T initial)
      : ReadOnlyReactiveProperty(std::make_shared<Core>(std::move(initial))) {}

  void Publish() {
    // Locals only from here on: a subscriber may destroy this property.
    std::shared_ptr<Core> core = core_;
    T snapshot = core->value;
    core->observers.Emit(snapshot);
  }

  std::shared_ptr<Core> core_;

 private:
  using List = detail::ObserverList<T>;

  explicit ReadOnlyReactiveProperty(std::shared_ptr<Core> core)
      : Observable<T>(SubscribeTo(core)), core_(std::move(core)) {}

  static typename Observable<T>::SubscribeFn SubscribeTo(const std::shared_ptr<Core>& core) {
    return [weak = std::weak_ptr<Core>(core)](Observer<T> observer) {
      std::shared_ptr<Core> core = weak.lock();
      if (!core)
        return Disposable{};
      std::shared_ptr<List> list(core, &core->observers);
      auto entry = list->Add(std::move(observer));
      Disposable handle = List::HandleFor(list, entry);
      T current = core->value;
      list->EmitTo(entry, current);
      return handle;
    };
  }
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
 public:
  ReactiveProperty() : ReadOnlyReactiveProperty<T>(T{}) {}
  explicit ReactiveProperty(T initial) : ReadOnlyReactiveProperty<T>(std::move(initial)) {}

  // Notifies only when the value differs from the current one.
  void SetValue(T value) {
    if (this->core_->value == value)
      return;
    SetValueAndForceNotify(std::move(value));
  }
  void SetValueAndForceNotify(T value) {
    this->core_->value = std::move(value);
    this->Publish();
  }
  ReadOnlyReactiveProperty<T>& AsReadOnly() { return *this; }
};

}  // namespace engine
