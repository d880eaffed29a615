// Handles that end something when disposed: subscriptions, timers, and groups of them.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class CompositeDisposable;

// Owns one undo action and runs it on Dispose or destruction, at most once. Move-only.
class [[nodiscard]] Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}
  Disposable(Disposable&& other) noexcept : onDispose_(std::exchange(other.onDispose_, {})) {}
  Disposable& operator=(Disposable&& other) noexcept {
    if (this != &other) {
      Dispose();
      onDispose_ = std::exchange(other.onDispose_, {});
    }
    return *this;
  }
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;
  ~Disposable() { Dispose(); }

  void Dispose() {
    // Taken out first, so an action that reaches this handle again finds it empty.
    if (auto action = std::exchange(onDispose_, {}))
      action();
  }
  bool isDisposed() const { return !onDispose_; }

  // Hands the handle to `owner`: it is disposed when the object is destroyed.
  void AddTo(GameObject& owner) &&;
  void AddTo(CompositeDisposable& group) &&;

 private:
  std::function<void()> onDispose_;
};

using Subscription = Disposable;

// A group of handles disposed together. Once disposed, whatever is added is disposed at once.
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() { Dispose(); }

  void Add(Disposable handle);
  // Disposes every handle and keeps the group usable.
  void Clear();
  // Disposes every handle; later additions are disposed as they come.
  void Dispose();
  bool isDisposed() const { return disposed_; }
  std::size_t size() const { return handles_.size(); }

 private:
  std::vector<Disposable> handles_;
  bool disposed_ = false;
};

}  // namespace engine
