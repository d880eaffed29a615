#include "platform/backend/EmbeddedBackend.h"

#include <nlohmann/json.hpp>

#include "platform/backend/FieldJson.h"
#include "platform/backend/UserDocUpdates.h"
#include "platform/core/Files.h"

namespace engine {

namespace {
std::exception_ptr Unserved() {
  return std::make_exception_ptr(
      BackendError(BackendError::Code::Unavailable, "not served by this backend"));
}
}  // namespace

namespace {

// Runs `work` now; its failure becomes the task's, as a BackendError.
template <class F>
auto Run(F work) -> Task<decltype(work())> {
  return RunNow([&work] {
    try {
      return work();
    } catch (const BackendError&) {
      throw;
    } catch (const std::exception& e) {
      throw BackendError(BackendError::Code::Internal, e.what());
    }
  });
}

}  // namespace

EmbeddedBackend::EmbeddedBackend(const std::filesystem::path& dataDir)
    : userPath_(dataDir / USER_FILE) {}

Task<bool> EmbeddedBackend::IsReachableAsync() {
  return Task<bool>::FromResult(true);
}

Task<FieldMap> EmbeddedBackend::GetUserAsync() {
  return Run([this] { return Load().value_or(FieldMap{}); });
}

Task<void> EmbeddedBackend::SetUserAsync(FieldMap fields) {
  return Run([this, fields = std::move(fields)] {
    if (fields.empty())
      return;
    FieldMap user = Load().value_or(FieldMap{});
    for (const auto& [name, value] : fields)
      user[name] = value;
    Save(user);
  });
}

Task<void> EmbeddedBackend::IncrementGoldAsync(std::int64_t delta) {
  return Run([this, delta] {
    if (delta == 0)
      return;
    FieldMap user = LoadExisting();
    AddGold(user, delta);
    Save(user);
  });
}

Task<bool> EmbeddedBackend::IncrementGoldOnceAsync(std::int64_t delta, std::string paymentId) {
  return Run([this, delta, id = std::move(paymentId)] {
    FieldMap user = LoadExisting();
    if (!AddGoldOnce(user, delta, id))
      return false;
    Save(user);
    return true;
  });
}

std::optional<FieldMap> EmbeddedBackend::Load() const {
  if (!Files::Exists(userPath_))
    return std::nullopt;
  nlohmann::json json = nlohmann::json::parse(Files::ReadFile(userPath_), nullptr, false);
  if (json.is_discarded())
    throw BackendError(BackendError::Code::Internal,
                       "unreadable user document: " + userPath_.string());
  return FieldsFromJson(json);
}

FieldMap EmbeddedBackend::LoadExisting() const {
  std::optional<FieldMap> user = Load();
  if (!user)
    throw BackendError(BackendError::Code::NotFound, "no user document");
  return *std::move(user);
}

void EmbeddedBackend::Save(const FieldMap& user) const {
  std::filesystem::create_directories(userPath_.parent_path());
  Files::WriteFileAtomic(userPath_, FieldsToJson(user).dump());
}

Task<std::string> EmbeddedBackend::SignInAnonymouslyAsync() {
  return Task<std::string>::FromException(Unserved());
}
Task<std::optional<Document>> EmbeddedBackend::GetAsync(std::string, std::string) {
  return Task<std::optional<Document>>::FromException(Unserved());
}
Task<std::vector<Document>> EmbeddedBackend::QueryAsync(backend::Query) {
  return Task<std::vector<Document>>::FromException(Unserved());
}
Task<backend::CommitResult> EmbeddedBackend::CommitAsync(std::vector<backend::Write>) {
  return Task<backend::CommitResult>::FromException(Unserved());
}
Task<nlohmann::json> EmbeddedBackend::CallFunctionAsync(std::string, nlohmann::json) {
  return Task<nlohmann::json>::FromException(Unserved());
}

}  // namespace engine
