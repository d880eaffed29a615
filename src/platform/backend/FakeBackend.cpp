#include "platform/backend/FakeBackend.h"

#include "platform/backend/UserDocUpdates.h"

namespace engine {

namespace {

[[noreturn]] void ThrowUnavailable() {
  throw BackendError(BackendError::Code::Unavailable, "backend unavailable");
}

}  // namespace

Task<bool> FakeBackend::IsReachableAsync() {
  ++probes;
  return Task<bool>::FromResult(!offline);
}

Task<FieldMap> FakeBackend::GetUserAsync() {
  return RunNow([this] {
    Enter();
    return userExists ? user : FieldMap{};
  });
}

Task<void> FakeBackend::SetUserAsync(FieldMap fields) {
  return RunNow([this, fields = std::move(fields)] {
    Enter();
    if (fields.empty())
      return;
    for (const auto& [name, value] : fields)
      user[name] = value;
    userExists = true;
    Leave();
  });
}

Task<void> FakeBackend::IncrementGoldAsync(std::int64_t delta) {
  return RunNow([this, delta] {
    Enter();
    if (delta == 0)
      return;
    RequireUser();
    AddGold(user, delta);
    Leave();
  });
}

Task<bool> FakeBackend::IncrementGoldOnceAsync(std::int64_t delta, std::string paymentId) {
  return RunNow([this, delta, id = std::move(paymentId)] {
    Enter();
    RequireUser();
    bool applied = AddGoldOnce(user, delta, id);
    Leave();
    return applied;
  });
}

void FakeBackend::Enter() {
  ++calls;
  if (offline)
    ThrowUnavailable();
  if (failNextCalls > 0) {
    --failNextCalls;
    ThrowUnavailable();
  }
}

void FakeBackend::Leave() const {
  if (loseReplies)
    ThrowUnavailable();
}

void FakeBackend::RequireUser() const {
  if (!userExists)
    throw BackendError(BackendError::Code::NotFound, "no user document");
}

}  // namespace engine
