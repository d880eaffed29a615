// Cancellation: a source cancels, tokens observe. Waits and tasks that take a token end with
// OperationCanceledException once it is cancelled. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class GameObject;

namespace detail {
class CancellationState;
}

class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("the operation was canceled") {}
  explicit OperationCanceledException(const std::string& what) : std::runtime_error(what) {}
};

// Undoes a CancellationToken::Register when disposed or destroyed. Move-only.
class [[nodiscard]] CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  void Dispose() noexcept;

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}

  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

// A cheap copyable view of a source's cancellation. A default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool CanBeCanceled() const { return state_ != nullptr; }
  bool IsCancellationRequested() const;
  // Throws OperationCanceledException when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs `callback` once when the token is cancelled; at once when it already is.
  CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
      : state_(std::move(state)) {}

  std::shared_ptr<detail::CancellationState> state_;
};

// Copies share one cancellation.
class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // Cancelled as soon as any of `tokens` is.
  static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> tokens);

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const;
  // Runs the registered callbacks once, in registration order; later calls do nothing.
  void Cancel();

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

// Cancelled when `object` is destroyed (at the end of the frame it was destroyed in). Every call
// for one object returns the same token.
CancellationToken DestroyToken(GameObject& object);

}  // namespace engine
