/*
 * Finds the assets root and reads files below it. Read and ReadResource check the relative path
 * with InsideRoot and join it to Root(), which prefers the folder given to SetRoot and otherwise
 * walks SearchOrder. The override is the only shared state and is guarded by a mutex; the search
 * is repeated on each call, so a changed environment or folder takes effect at the next read.
 */
#include "platform/core/PackagedText.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/core/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Tried in this order; the empty suffix comes first, so an exact name wins over path.json.
constexpr std::array<std::string_view, 4> kResourceSuffixes = {"", ".json", ".txt", ".bytes"};

struct RootOverride {
  std::mutex mutex;
  // Empty means no override.
  fs::path root;
};

RootOverride& Override() {
  static RootOverride rootOverride;
  return rootOverride;
}

// Returns a copy made under the lock, so callers hold no reference to the guarded path.
fs::path OverriddenRoot() {
  auto& rootOverride = Override();
  std::lock_guard lock(rootOverride.mutex);
  return rootOverride.root;
}

void SetOverriddenRoot(fs::path root) {
  auto& rootOverride = Override();
  std::lock_guard lock(rootOverride.mutex);
  rootOverride.root = std::move(root);
}

// Asks Linux's /proc for the running binary. On failure the path is empty, and SearchOrder leaves
// out both folders based on it.
fs::path ExecutableDir() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable.parent_path();
}

// Errors such as denied access count as no folder instead of throwing, so the search moves on.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string Joined(const std::vector<fs::path>& paths) {
  std::string joined;
  for (const auto& path : paths)
    joined += (joined.empty() ? "'" : ", '") + path.string() + "'";
  return joined;
}

// Packaged paths can come from data files, so they must stay inside the root.
fs::path InsideRoot(std::string_view relativePath) {
  fs::path path(relativePath);
  // A rooted path would replace the root when joined with "/". Any ".." part is refused, even in
  // "a/../b", which would stay inside; a name like "a..b" is fine, as whole parts are compared.
  bool escapes =
      relativePath.empty() || relativePath.find('\0') != std::string_view::npos ||
      path.has_root_path() ||
      std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
  if (escapes) {
    throw std::invalid_argument("packaged path must stay inside the assets root: '" +
                                std::string(relativePath) + "'");
  }
  return path;
}

}  // namespace

std::vector<fs::path> PackagedText::SearchOrder() {
  std::vector<fs::path> order;
  // An empty variable counts as unset.
  if (const char* env = std::getenv("SIEGE_ASSETS"); env != nullptr && *env != '\0') {
    order.emplace_back(env);
  }
  if (fs::path exeDir = ExecutableDir(); !exeDir.empty()) {
    order.push_back(exeDir / "assets");
    // Normalizing is purely textual: /opt/game/bin gives /opt/game/assets.
    order.push_back((exeDir / ".." / "assets").lexically_normal());
  }
  order.emplace_back(SIEGE_SOURCE_ASSETS);
  return order;
}

fs::path PackagedText::Root() {
  if (fs::path root = OverriddenRoot(); !root.empty())
    return root;
  std::vector<fs::path> order = SearchOrder();
  auto found = std::find_if(order.begin(), order.end(), IsFolder);
  if (found == order.end()) {
    throw std::runtime_error("no assets folder found; searched " + Joined(order) +
                             " (set SIEGE_ASSETS or --assets)");
  }
  return *found;
}

void PackagedText::SetRoot(const fs::path& root) {
  // Checked before storing, so a failed call leaves the earlier root in force.
  if (!IsFolder(root)) {
    auto reason =
        Files::Exists(root) ? std::errc::not_a_directory : std::errc::no_such_file_or_directory;
    throw FileError("not an assets folder:", root, std::make_error_code(reason));
  }
  // Made absolute so that a later change of working directory doesn't move the root.
  SetOverriddenRoot(fs::absolute(root));
}

void PackagedText::ClearRoot() {
  SetOverriddenRoot({});
}

std::string PackagedText::Read(std::string_view relativePath) {
  return Files::ReadFile(Root() / InsideRoot(relativePath));
}

std::string PackagedText::ReadResource(std::string_view path) {
  fs::path base = Root() / InsideRoot(path);
  for (std::string_view suffix : kResourceSuffixes) {
    fs::path candidate = base;
    // Appends to the name without a separator and keeps existing dots: "stage.1" becomes
    // "stage.1.json".
    candidate += suffix;
    // A folder of that name is passed over, and the next suffix is tried.
    if (IsFile(candidate))
      return Files::ReadFile(candidate);
  }
  throw FileError("no packaged resource '" + std::string(path) + "' (nor .json, .txt, .bytes) at",
                  base, std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace engine
