/*
 * Locates the private data folder and moves whole files between memory and disk through POSIX
 * calls. The folder comes from a mutex-guarded setting or, when that is empty, from the
 * environment, and is created on request. A write goes through a temporary file beside the target
 * that is synced and then renamed, and two small owner classes close descriptors and remove
 * leftovers on early exits. Helpers return error codes, which the public functions turn into
 * FileError or, for the final folder sync, a log line.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "crystal-siege";
constexpr const char* kStorageFolder = "Storage";

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// A signal can interrupt open before it finishes, so EINTR means try again. O_CLOEXEC keeps the
// descriptor from being inherited by a program started with exec.
int OpenRetrying(const fs::path& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Owns an open file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (valid())
      ::close(fd_);
  }
  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  std::error_code Close() {
    // The member is cleared before closing, so the destructor does not close the same number
    // again, even when close reports an error. By then the number could belong to another file.
    int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? std::error_code{} : LastError();
  }

 private:
  int fd_;
};

// One write call may accept fewer bytes than asked: if 4096 of 10000 are taken, the view shrinks
// to the remaining 5904 and the loop goes on.
std::error_code WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// A bare name such as "save.json" has no parent path, and an empty path cannot be opened for
// syncing, so "." stands in.
fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
std::error_code SyncFolder(const fs::path& folder) {
  Descriptor dir(OpenRetrying(folder, O_RDONLY | O_DIRECTORY));
  if (!dir.valid())
    return LastError();
  if (::fsync(dir.get()) != 0 && errno != EINVAL)
    return LastError();
  return {};
}

// A uniquely named file beside `target` that is removed unless it was renamed onto the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) : path_(UniqueNameBeside(target)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    // When the exclusive create failed, the name may belong to someone else's file, so nothing is
    // removed.
    if (created_ && !renamed_)
      ::unlink(path_.c_str());
  }

  // Creates the file and makes `bytes` durable in it.
  std::error_code WriteDurably(std::string_view bytes) {
    // O_EXCL makes the open fail if the name already exists instead of writing into that file. The
    // process umask narrows the 0666 mode.
    Descriptor file(OpenRetrying(path_, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!file.valid())
      return LastError();
    created_ = true;
    if (auto error = WriteAll(file.get(), bytes))
      return error;
    // The data must reach the disk before the rename; otherwise a crash could leave the target
    // name pointing at incomplete content.
    if (::fsync(file.get()) != 0)
      return LastError();
    // Closed explicitly because some write errors surface only here, and the destructor would drop
    // them.
    return file.Close();
  }

  std::error_code RenameOnto(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0)
      return LastError();
    renamed_ = true;
    return {};
  }

 private:
  // The process id separates running processes and the counter separates calls within one. For
  // "save.json" in process 42 the first name is ".save.json.tmp-42-0". Staying in the target's
  // folder keeps both names on one file system, which rename requires.
  static fs::path UniqueNameBeside(const fs::path& target) {
    static std::atomic<std::uint64_t> counter{0};
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                       "-" + std::to_string(counter.fetch_add(1));
    return FolderOf(target) / name;
  }

  fs::path path_;
  bool created_ = false;
  bool renamed_ = false;
};

std::optional<fs::path> AbsolutePathFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    return std::nullopt;
  fs::path path(value);
  // A relative value counts as unset, so the caller moves on to its next choice.
  if (!path.is_absolute())
    return std::nullopt;
  return path;
}

void EnsureFolder(const fs::path& dir, std::string_view action) {
  std::error_code error;
  if (fs::is_directory(dir, error))
    return;
  fs::create_directories(dir, error);
  // Catches a path that exists after the call but is not a folder, which would otherwise pass as
  // success.
  if (!error && !fs::is_directory(dir, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error)
    throw FileError(action, dir, error);
}

struct ConfiguredDataDir {
  std::mutex mutex;
  fs::path dir;
};

ConfiguredDataDir& Configured() {
  static ConfiguredDataDir configured;
  return configured;
}

}  // namespace

// The base class is built first, so the path is still intact for the message when the member later
// takes it by move.
FileError::FileError(std::string_view action, fs::path path, std::error_code reason)
    : std::system_error(reason, std::string(action) + " '" + path.string() + "'"),
      path_(std::move(path)) {}

fs::path Files::DefaultDataDir() {
  if (auto xdg = AbsolutePathFromEnv("XDG_DATA_HOME"))
    return *xdg / kAppFolder;
  if (auto home = AbsolutePathFromEnv("HOME"))
    return *home / ".local" / "share" / kAppFolder;
  throw std::runtime_error(
      "no data directory: neither XDG_DATA_HOME nor HOME holds an absolute path; use --data-dir");
}

void Files::SetDataDir(const fs::path& dir) {
  if (dir.empty())
    throw std::invalid_argument("empty data directory path");
  auto& configured = Configured();
  std::lock_guard lock(configured.mutex);
  // Resolved now, so a later change of the working directory does not move the data folder.
  configured.dir = fs::absolute(dir);
}

void Files::ResetDataDir() {
  auto& configured = Configured();
  std::lock_guard lock(configured.mutex);
  // An empty path is the marker for "use the default", which is why SetDataDir rejects one.
  configured.dir.clear();
}

fs::path Files::DataDir() {
  // Only the copy happens under the lock; the environment lookup and the folder creation run after
  // it is released.
  fs::path dir;
  {
    auto& configured = Configured();
    std::lock_guard lock(configured.mutex);
    dir = configured.dir;
  }
  if (dir.empty())
    dir = DefaultDataDir();
  EnsureFolder(dir, "cannot create the data directory");
  return dir;
}

fs::path Files::StorageDir() {
  fs::path dir = DataDir() / kStorageFolder;
  EnsureFolder(dir, "cannot create the storage folder");
  return dir;
}

void Files::WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  // A path ending in a slash, such as "saves/", names no file. This is checked before a temporary
  // file is made.
  if (!path.has_filename()) {
    throw FileError("cannot write", path, std::make_error_code(std::errc::is_a_directory));
  }
  TemporaryFile temporary(path);
  if (auto error = temporary.WriteDurably(bytes))
    throw FileError("cannot write", path, error);
  if (auto error = temporary.RenameOnto(path))
    throw FileError("cannot replace", path, error);
  // The new content is already in place here, so throwing would wrongly tell the caller that the
  // old file was kept.
  if (auto error = SyncFolder(FolderOf(path))) {
    log::Warn("wrote {} but could not sync its folder: {}", path.string(), error.message());
  }
}

std::string Files::ReadFile(const fs::path& path) {
  Descriptor file(OpenRetrying(path, O_RDONLY));
  if (!file.valid())
    throw FileError("cannot read", path, LastError());
  std::string bytes;
  struct stat info {};
  // The size only spares reallocations. Reading continues until read returns 0, so a file that
  // grows or reports size 0 is still read to its end.
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[64 * 1024];
  for (;;) {
    ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR)
        continue;
      throw FileError("cannot read", path, LastError());
    }
    if (count == 0)
      return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool Files::Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace engine
