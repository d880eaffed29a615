// Read-only packaged data (level sheet, stages, localization, ...) under the assets root.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PackagedText {
 public:
  PackagedText() = delete;

  // Where the assets root is looked for, in order: $SIEGE_ASSETS, <executable dir>/assets,
  // <executable dir>/../assets, the source tree's assets.
  static std::vector<std::filesystem::path> SearchOrder();
  // The root set with SetRoot, else the first folder of SearchOrder that exists;
  // throws std::runtime_error listing the folders searched when there is none.
  static std::filesystem::path Root();
  // Uses `root` from now on (the --assets flag); throws FileError when it is not a folder.
  static void SetRoot(const std::filesystem::path& root);
  // Back to SearchOrder.
  static void ClearRoot();

  // The bytes of "Storage/Stages/level_sheet.json"-style paths under the root, unchanged.
  // Throws std::invalid_argument for a path that leaves the root, FileError when unreadable.
  static std::string Read(std::string_view relativePath);
  // A resource named without its extension: tries `path`, then path.json, path.txt, path.bytes.
  // Throws FileError naming the path and the root when none exists.
  static std::string ReadResource(std::string_view path);
};

}  // namespace engine
