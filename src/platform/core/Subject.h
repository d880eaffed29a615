// Hot streams: Subject<T> passes what it is given to everyone subscribed at that moment.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Observable.h"

namespace engine {

namespace detail {

// The subscribers of a hot stream. Subscribing or disposing inside a notification is safe:
// a round reaches only those subscribed when it began and still subscribed at their turn;
// removed entries are swept once the outermost round is over.
template <class T>
class ObserverList {
 public:
  struct Entry {
    Observer<T> observer;
    bool live = true;
  };

  bool completed() const { return completed_; }
  bool empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->live; });
  }

  std::shared_ptr<Entry> Add(Observer<T> observer) {
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(observer)}));
    return entries_.back();
  }

  void Remove(const std::shared_ptr<Entry>& entry) {
    entry->live = false;
    if (depth_ > 0)
      swept_ = false;
    else
      std::erase(entries_, entry);
  }

  void Emit(const T& value) {
    if (completed_)
      return;
    Round round(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> entry = entries_[i];  // survives its own disposal
      if (entry->live)
        entry->observer.Next(value);
    }
  }

  void EmitTo(const std::shared_ptr<Entry>& entry, const T& value) {
    Round round(*this);
    if (entry->live)
      entry->observer.Next(value);
  }

  void Complete() {
    if (completed_)
      return;
    completed_ = true;
    Round round(*this);
    swept_ = false;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> entry = entries_[i];
      if (!entry->live)
        continue;
      entry->live = false;
      entry->observer.Completed();
    }
  }

  // A handle that removes `entry`; harmless once the list is gone.
  static Disposable HandleFor(const std::shared_ptr<ObserverList>& list,
                              const std::shared_ptr<Entry>& entry) {
    return Disposable(
        [list = std::weak_ptr<ObserverList>(list), entry = std::weak_ptr<Entry>(entry)] {
          auto liveList = list.lock();
          auto liveEntry = entry.lock();
          if (liveList && liveEntry)
            liveList->Remove(liveEntry);
        });
  }

 private:
  struct Round {
    explicit Round(ObserverList& list) : list(list) { ++list.depth_; }
    ~Round() {
      if (--list.depth_ == 0 && !list.swept_)
        list.Sweep();
    }
    ObserverList& list;
  };

  void Sweep() {
    std::erase_if(entries_, [](const auto& e) { return !e->live; });
    swept_ = true;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int depth_ = 0;
  bool swept_ = true;
  bool completed_ = false;
};

}  // namespace detail

// Non-copyable; Observable copies taken from it stay valid (and silent) after it is destroyed.
template <class T>
class Subject : public Observable<T> {
 public:
  Subject() : Subject(std::make_shared<detail::ObserverList<T>>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) {
    auto list = list_;  // a subscriber may destroy this subject
    list->Emit(value);
  }
  // Ends the stream: subscribers get onCompleted, later subscribers get it at once.
  void OnCompleted() {
    auto list = list_;
    list->Complete();
  }
  bool hasObservers() const { return !list_->empty(); }
  Observable<T> AsObservable() const { return *this; }

 private:
  using List = detail::ObserverList<T>;

  explicit Subject(std::shared_ptr<List> list)
      : Observable<T>(SubscribeTo(list)), list_(std::move(list)) {}

  static typename Observable<T>::SubscribeFn SubscribeTo(const std::shared_ptr<List>& list) {
    return [weak = std::weak_ptr<List>(list)](Observer<T> observer) {
      auto list = weak.lock();
      if (!list)
        return Disposable{};
      if (list->completed()) {
        observer.Completed();
        return Disposable{};
      }
      return List::HandleFor(list, list->Add(std::move(observer)));
    };
  }

  std::shared_ptr<List> list_;
};

}  // namespace engine
