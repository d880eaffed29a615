// The private files directory and safe file I/O: atomic writes, reads that name the failing path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// A file operation that failed; what() names the action, the path and the OS reason.
class FileError : public std::system_error {
 public:
  FileError(std::string_view action, std::filesystem::path path, std::error_code reason);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Files {
 public:
  Files() = delete;

  // $XDG_DATA_HOME/crystal-siege, else $HOME/.local/share/crystal-siege; throws
  // std::runtime_error when neither variable holds an absolute path.
  static std::filesystem::path DefaultDataDir();
  // Uses `dir` (the --data-dir flag) instead of the default from now on; a relative path is
  // taken from the current directory. Throws std::invalid_argument on an empty path.
  static void SetDataDir(const std::filesystem::path& dir);
  // Back to the default data directory.
  static void ResetDataDir();
  // The private files directory, created when missing; throws FileError when it cannot be.
  static std::filesystem::path DataDir();
  // DataDir()/Storage, the folder of the JSON documents, created when missing.
  static std::filesystem::path StorageDir();

  // Replaces `path` with `bytes` so that a reader or a crash sees either the old or the new
  // content: a unique temporary file in the same folder, fsync, rename, fsync of the folder.
  // On failure the temporary file is removed, the old file is untouched and FileError is thrown.
  static void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
  // The whole file, byte for byte; throws FileError.
  static std::string ReadFile(const std::filesystem::path& path);
  // True for any existing file or folder; false also when the path cannot be examined.
  static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
