// The backend on this machine: the player's user document as one JSON file in the data
// directory, every change written atomically. Always reachable. Each call does its small file
// I/O at once and returns a finished task.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/Backend.h"

namespace engine {

class EmbeddedBackend : public IBackend {
 public:
  static constexpr const char* USER_FILE = "Backend/users/local.json";

  // Keeps the user document at `dataDir`/USER_FILE.
  explicit EmbeddedBackend(const std::filesystem::path& dataDir);

  Task<bool> IsReachableAsync() override;
  Task<FieldMap> GetUserAsync() override;
  Task<void> SetUserAsync(FieldMap fields) override;
  Task<void> IncrementGoldAsync(std::int64_t delta) override;
  Task<bool> IncrementGoldOnceAsync(std::int64_t delta, std::string paymentId) override;

  // Not served by this interim backend: each fails with Unavailable.
  Task<std::string> SignInAnonymouslyAsync() override;
  std::string userId() const override { return {}; }
  Task<std::optional<Document>> GetAsync(std::string collection, std::string id) override;
  Task<std::vector<Document>> QueryAsync(backend::Query query) override;
  Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override;
  Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override;
  void WatchPresence(std::function<void()>, std::function<void()>) override {}

  const std::filesystem::path& userPath() const { return userPath_; }

 private:
  // The stored fields; nullopt without a file. An unreadable file is an Internal error and
  // stays as it is.
  std::optional<FieldMap> Load() const;
  // The stored fields; NotFound without a file.
  FieldMap LoadExisting() const;
  void Save(const FieldMap& user) const;

  std::filesystem::path userPath_;
};

}  // namespace engine
