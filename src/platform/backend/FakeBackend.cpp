#include "platform/backend/FakeBackend.h"

#include "platform/backend/UserDocUpdates.h"

namespace engine {

namespace {
std::exception_ptr Unserved() {
  return std::make_exception_ptr(
      BackendError(BackendError::Code::Unavailable, "not served by this backend"));
}
}  // namespace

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

Task<std::string> FakeBackend::SignInAnonymouslyAsync() {
  return Task<std::string>::FromException(Unserved());
}
Task<std::optional<Document>> FakeBackend::GetAsync(std::string, std::string) {
  return Task<std::optional<Document>>::FromException(Unserved());
}
Task<std::vector<Document>> FakeBackend::QueryAsync(backend::Query) {
  return Task<std::vector<Document>>::FromException(Unserved());
}
Task<backend::CommitResult> FakeBackend::CommitAsync(std::vector<backend::Write>) {
  return Task<backend::CommitResult>::FromException(Unserved());
}
Task<nlohmann::json> FakeBackend::CallFunctionAsync(std::string, nlohmann::json) {
  return Task<nlohmann::json>::FromException(Unserved());
}

}  // namespace engine
