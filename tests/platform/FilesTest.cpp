/*
 * Runs Files against the real file system: atomic replacement, error reporting, and the choice and
 * creation of the data folder. FilesFixture gives each of its tests a private temporary folder and
 * clears the configured data folder afterwards. Failures go through ExpectFileError, which checks
 * the path, the error code and the message together. Directory listings taken around a write show
 * whether a temporary file stayed behind.
 */
#include "platform/core/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before Apply runs, because setenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv(name))
      old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }

 private:
  // No value unsets the variable, while an empty string sets it to empty. The data folder test
  // needs both states.
  void Apply(const std::optional<std::string>& value) {
    value ? ::setenv(name_, value->c_str(), 1) : ::unsetenv(name_);
  }
  // Only the pointer is kept, so the name must outlive this object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct FilesFixture : ::testing::Test {
  // The process id and test name keep test processes running at the same time out of each other's
  // folders.
  fs::path dir =
      fs::temp_directory_path() / ("siege-files-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The configured folder is static state and would otherwise still point into the directory
    // deleted on the next line when another test runs.
    Files::ResetDataDir();
    fs::remove_all(dir);
  }

  static void Put(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::set<std::string> Listing() const {
    // A set is used because directory_iterator gives entries in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.insert(entry.path().filename());
    return names;
  }
};

// An exception of another type is not caught here and fails the test by itself.
void ExpectFileError(const std::function<void()>& action, const fs::path& path, std::errc reason) {
  try {
    action();
    ADD_FAILURE() << "no error for " << path;
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(error.code(), std::make_error_code(reason)) << error.what();
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
}

}  // namespace

TEST_F(FilesFixture, AtomicWriteReplacesContentAndLeavesOnlyTheTarget) {
  const fs::path target = dir / "save.json";
  // The length 10 is passed because the literal holds a zero byte, where a plain C string would
  // end after "nul". The other cases cover an empty file, a large one, and a long file replaced by
  // a short one.
  const std::string cases[] = {"first", "", std::string("nul\0inside", 10),
                               std::string(300 * 1024, 'x'), "last"};
  for (const std::string& bytes : cases) {
    Files::WriteFileAtomic(target, bytes);
    EXPECT_EQ(Files::ReadFile(target), bytes);
    EXPECT_EQ(Listing(), std::set<std::string>{"save.json"});
  }
}

TEST_F(FilesFixture, FailedWriteNamesThePathAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    fs::path target;
    fs::path old;  // the file or folder that must stay as it was
    std::errc reason;
  };
  // 255 bytes is the usual Linux limit for one file name, so Put can create the target while a
  // longer sibling name fails.
  const std::string longName(255, 'n');  // a valid name whose temporary sibling is too long
  const Case cases[] = {
      {"folder is a regular file", dir / "file" / "inside", dir / "file",
       std::errc::not_a_directory},
      {"temporary name too long", dir / longName, dir / longName, std::errc::filename_too_long},
      {"target is a folder", dir / "folder", dir / "folder" / "kept", std::errc::is_a_directory},
  };
  // Put does not create parent folders, so "folder" must exist before the third case writes "kept"
  // inside it.
  fs::create_directories(dir / "folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(c.old, "old bytes");
    // Taken after Put, so the old file is part of the expected listing.
    const auto before = Listing();
    ExpectFileError([&] { Files::WriteFileAtomic(c.target, "new bytes"); }, c.target, c.reason);
    EXPECT_EQ(Files::ReadFile(c.old), "old bytes");
    EXPECT_EQ(Listing(), before) << "no temporary file is left behind";
  }
}

TEST_F(FilesFixture, WriteFailingHalfwayRemovesTheTemporaryFile) {
  const fs::path target = dir / "prefs.json";
  Put(target, "old bytes");
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write past the
  // limit fails with EFBIG, which is what file_too_large stands for.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 4096 bytes fit but the 64 KiB payload does not, so the write fails partway. Only the soft
  // limit is lowered, because an ordinary process could not raise the hard limit again.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);

  auto write = [&] { Files::WriteFileAtomic(target, std::string(64 * 1024, 'y')); };
  ExpectFileError(write, target, std::errc::file_too_large);

  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The handler comes back after the limit, so no write can meet the small limit while the signal
  // would end the process.
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(Files::ReadFile(target), "old bytes");
  EXPECT_EQ(Listing(), std::set<std::string>{"prefs.json"});
}

// Eight writers replace one file 40 times each while a reader checks that each read equals one
// complete payload. A mix of letters or a short read counts as torn.
TEST_F(FilesFixture, ConcurrentWritersNeverTearTheFile) {
  const fs::path target = dir / "shared.json";
  std::vector<std::string> payloads;
  for (char c = 'a'; c < 'a' + 8; ++c)
    payloads.emplace_back(20000, c);
  // The file must exist before the reader starts: an exception from ReadFile inside the thread
  // would terminate the whole process.
  Files::WriteFileAtomic(target, payloads[0]);

  std::atomic<bool> writing{true};
  std::atomic<int> tornReads{0};
  std::thread reader([&] {
    while (writing) {
      std::string seen = Files::ReadFile(target);
      // The payloads do not change once the threads run, so they are read here without a lock.
      if (std::find(payloads.begin(), payloads.end(), seen) == payloads.end())
        ++tornReads;
    }
  });
  std::vector<std::thread> writers;
  for (const std::string& payload : payloads) {
    // The captured payload refers to an element of the vector, which stays in place until the
    // writers are joined.
    writers.emplace_back([&] {
      for (int i = 0; i < 40; ++i)
        Files::WriteFileAtomic(target, payload);
    });
  }
  for (auto& writer : writers)
    writer.join();
  // Cleared only after the writers are joined, so the reader keeps reading for as long as they
  // write.
  writing = false;
  reader.join();

  EXPECT_EQ(tornReads, 0);
  EXPECT_EQ(Listing(), std::set<std::string>{"shared.json"});
}

TEST_F(FilesFixture, ReadFailuresNameThePath) {
  fs::create_directories(dir / "folder");
  ExpectFileError([&] { Files::ReadFile(dir / "missing"); }, dir / "missing",
                  std::errc::no_such_file_or_directory);
  ExpectFileError([&] { Files::ReadFile(dir / "folder"); }, dir / "folder",
                  std::errc::is_a_directory);
  EXPECT_FALSE(Files::Exists(dir / "missing"));
  EXPECT_TRUE(Files::Exists(dir / "folder"));
}

TEST(FilesDefaultDataDir, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::optional<fs::path> expected;  // none: an error
  };
  // XDG_DATA_HOME counts only when it holds an absolute path. Unset, empty and relative values
  // fall back to HOME, and with neither variable there is an error.
  const Case cases[] = {
      {"/x/data", "/home/p", fs::path("/x/data/crystal-siege")},
      {std::nullopt, "/home/p", fs::path("/home/p/.local/share/crystal-siege")},
      {"", "/home/p", fs::path("/home/p/.local/share/crystal-siege")},
      {"relative/data", "/home/p", fs::path("/home/p/.local/share/crystal-siege")},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("<unset>") + " / " + c.home.value_or("<unset>"));
    // Both variables are restored at the end of each pass, so one case cannot leak into the next.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    if (c.expected) {
      EXPECT_EQ(Files::DefaultDataDir(), *c.expected);
    } else {
      EXPECT_THROW(Files::DefaultDataDir(), std::runtime_error);
    }
  }
}

TEST_F(FilesFixture, ConfiguredDataDirIsCreatedOnFirstUse) {
  const fs::path configured = dir / "nested" / "data";
  Files::SetDataDir(configured);
  // SetDataDir creates nothing. The first DataDir call makes both missing levels, "nested" and
  // "data".
  EXPECT_FALSE(Files::Exists(configured));
  EXPECT_EQ(Files::DataDir(), configured);
  EXPECT_TRUE(fs::is_directory(configured));
  EXPECT_EQ(Files::StorageDir(), configured / "Storage");
  EXPECT_TRUE(fs::is_directory(configured / "Storage"));

  Put(dir / "plain", "not a folder");
  // A regular file is accepted as the setting and reported only when DataDir needs a folder there.
  // An empty path is refused at once.
  Files::SetDataDir(dir / "plain");
  ExpectFileError([] { Files::DataDir(); }, dir / "plain", std::errc::not_a_directory);
  EXPECT_EQ(Files::ReadFile(dir / "plain"), "not a folder");
  EXPECT_THROW(Files::SetDataDir(""), std::invalid_argument);
}
