/*
 * Implements cancellation as one shared state holding a flag and the callbacks to run when it is
 * set. Sources and tokens own the state jointly, while registrations refer to it weakly and so may
 * outlive it. Linked sources are callbacks registered on other tokens, and DestroyToken ties a
 * source to a game object's destruction.
 */
#include "platform/core/Cancellation.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace detail {

class CancellationState {
 public:
  bool cancelled() const { return cancelled_; }

  // Ids start at 1, because 0 marks an empty registration, and they grow, so walking the map runs
  // callbacks in registration order.
  std::uint64_t Add(std::function<void()> callback) {
    std::uint64_t id = nextId_++;
    callbacks_.emplace(id, std::move(callback));
    return id;
  }
  void Remove(std::uint64_t id) { callbacks_.erase(id); }
  void Keep(CancellationRegistration link) { links_.push_back(std::move(link)); }

  void Cancel() {
    if (cancelled_)
      return;
    // Set before any callback runs, so a nested Cancel returns at once and a callback registered
    // meanwhile runs immediately instead of being stored.
    cancelled_ = true;
    // The registrations on the parent tokens have no more use, and destroying them removes their
    // callbacks from the parents.
    links_.clear();
    // Taken out first: a callback may register or dispose others.
    auto callbacks = std::exchange(callbacks_, {});
    for (auto& [id, callback] : callbacks)
      Run(callback);
  }

  // A std::exception is logged here so that the remaining callbacks still run.
  static void Run(const std::function<void()>& callback) {
    try {
      callback();
    } catch (const std::exception& e) {
      log::Error("cancellation callback failed: {}", e.what());
    }
  }

 private:
  std::map<std::uint64_t, std::function<void()>> callbacks_;
  std::vector<CancellationRegistration> links_;
  std::uint64_t nextId_ = 1;
  bool cancelled_ = false;
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Dispose();
    state_ = std::move(other.state_);
    // Zeroing the other id makes its destructor a no-op, so the callback stays registered under
    // this handle alone.
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() noexcept {
  if (id_ == 0)
    return;
  if (auto state = state_.lock())
    state->Remove(id_);
  id_ = 0;
  state_.reset();
}

bool CancellationToken::IsCancellationRequested() const {
  return state_ && state_->cancelled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested())
    throw OperationCanceledException();
}

// A default token has nothing to register with, and a cancelled one runs the callback before
// returning; both give an empty registration.
CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_)
    return {};
  if (state_->cancelled()) {
    detail::CancellationState::Run(callback);
    return {};
  }
  return CancellationRegistration(state_, state_->Add(std::move(callback)));
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinked(
    std::initializer_list<CancellationToken> tokens) {
  CancellationTokenSource linked;
  // Held weakly, because the callback is stored in the parent's state: a strong pointer would keep
  // the linked state alive as long as a long-lived parent.
  std::weak_ptr<detail::CancellationState> target = linked.state_;
  for (const CancellationToken& token : tokens) {
    auto cancel = [target] {
      if (auto state = target.lock())
        state->Cancel();
    };
    linked.state_->Keep(token.Register(cancel));
    // A token that was already cancelled has cancelled the linked source inside Register, so
    // further links are pointless.
    if (linked.IsCancellationRequested())
      break;
  }
  return linked;
}

bool CancellationTokenSource::IsCancellationRequested() const {
  return state_->cancelled();
}

void CancellationTokenSource::Cancel() {
  state_->Cancel();
}

namespace {

struct ObjectCancellation {
  std::weak_ptr<void> lifetime;
  CancellationTokenSource source;
};

// One source per living object; the entry goes when the object does.
std::unordered_map<const GameObject*, ObjectCancellation>& ObjectSources() {
  static std::unordered_map<const GameObject*, ObjectCancellation> sources;
  return sources;
}

}  // namespace

CancellationToken DestroyToken(GameObject& object) {
  auto& sources = ObjectSources();
  auto it = sources.find(&object);
  // A new object can be allocated at a dead one's address. The expired lifetime exposes such a
  // stale entry, which is then replaced below.
  if (it != sources.end() && !it->second.lifetime.expired())
    return it->second.source.Token();

  ObjectCancellation entry{object.lifetime(), CancellationTokenSource()};
  CancellationTokenSource source = entry.source;
  sources.insert_or_assign(&object, std::move(entry));
  const GameObject* key = &object;
  // The lambda owns a copy of the source, so the state survives the erase. Erasing first means the
  // callbacks run with the entry already gone.
  object.OnDestroyed([key, source]() mutable {
    ObjectSources().erase(key);
    source.Cancel();
  });
  return source.Token();
}

}  // namespace engine
