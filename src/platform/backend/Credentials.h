// The installation's backend account: its user id and secret token, kept in
// DATA_DIR/Backend/credentials.json under one entry per backend (the embedded one, or a server by
// its URL), so the user id stays the same for a data directory. The file is readable by its owner
// only and the token is never logged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct Credentials {
  std::string uid;
  std::string token;
};

class CredentialStore {
 public:
  static constexpr const char* FILE = "Backend/credentials.json";
  static constexpr const char* EMBEDDED_KEY = "embedded";

  // The entry `key` (EMBEDDED_KEY or a server URL) of the file in `dataDir`.
  CredentialStore(const std::filesystem::path& dataDir, std::string key);

  // The stored account; nullopt when there is none. A file that cannot be read as credentials
  // counts as none (a fresh sign-in replaces its entry).
  std::optional<Credentials> Load() const;
  // Stores `credentials` under the key, keeping the other entries; atomic, mode 0600.
  void Save(const Credentials& credentials) const;
  // Forgets the key's account (the server no longer knows it).
  void Clear() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string key_;
};

}  // namespace engine
