#include "platform/backend/Credentials.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Every entry of the file; an empty object when it is missing or unreadable.
nlohmann::json ReadEntries(const fs::path& path) {
  if (!Files::Exists(path))
    return nlohmann::json::object();
  nlohmann::json entries = nlohmann::json::parse(Files::ReadFile(path), nullptr, false);
  if (!entries.is_object()) {
    log::Warn("unreadable backend credentials, signing in anew: {}", path.string());
    return nlohmann::json::object();
  }
  return entries;
}

// The folder holds the token: only its owner may enter it, so the file is never readable by
// others, not even between its write and its chmod.
void MakePrivateFolder(const fs::path& folder) {
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

void WriteEntries(const fs::path& path, const nlohmann::json& entries) {
  MakePrivateFolder(path.parent_path());
  Files::WriteFileAtomic(path, entries.dump(2));
  if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0)
    throw FileError("cannot restrict", path, std::error_code(errno, std::generic_category()));
}

}  // namespace

CredentialStore::CredentialStore(const fs::path& dataDir, std::string key)
    : path_(dataDir / FILE), key_(std::move(key)) {}

std::optional<Credentials> CredentialStore::Load() const {
  const nlohmann::json entries = ReadEntries(path_);
  auto it = entries.find(key_);
  if (it == entries.end() || !it->is_object())
    return std::nullopt;
  auto text = [&](const char* name) {
    auto field = it->find(name);
    return field != it->end() && field->is_string() ? field->get<std::string>() : std::string();
  };
  Credentials credentials{text("uid"), text("token")};
  if (credentials.uid.empty() || credentials.token.empty())
    return std::nullopt;
  return credentials;
}

void CredentialStore::Save(const Credentials& credentials) const {
  nlohmann::json entries = ReadEntries(path_);
  entries[key_] = {{"uid", credentials.uid}, {"token", credentials.token}};
  WriteEntries(path_, entries);
}

void CredentialStore::Clear() const {
  nlohmann::json entries = ReadEntries(path_);
  if (entries.erase(key_) > 0)
    WriteEntries(path_, entries);
}

}  // namespace engine
