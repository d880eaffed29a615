/*
 * Checks how PackagedText finds its assets root and reads files below it. The fixture builds a
 * small tree, points SIEGE_ASSETS at it and restores the variable afterwards. The tests then cover
 * the order of root candidates, exact bytes, the completion of resource names by extension, and
 * the refusal of paths that leave the root. MessageOf returns an exception's text so that a test
 * can look for the offending path.
 */
#include "platform/core/PackagedText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A small assets root of its own, with SIEGE_ASSETS pointing at it; both undone afterwards.
struct PackagedTextFixture : ::testing::Test {
  fs::path base =
      fs::temp_directory_path() / ("siege-assets-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path root = base / "assets";
  // Stays empty when the variable was not set, so that TearDown can unset it instead of leaving an
  // empty value.
  std::optional<std::string> savedEnv;

  void SetUp() override {
    if (const char* env = std::getenv("SIEGE_ASSETS"))
      savedEnv = env;
    fs::remove_all(base);
    Put("Storage/Stages/level_sheet.json", "{\"stages\": []}");
    Put("Storage/Text/intro.txt", "once upon a siege");
    // The explicit length is needed because the data begins with a zero byte.
    Put("Storage/Blob.bytes", std::string("\x00\x01\x02", 3));
    // The next four files create name clashes: a bare name beside its .json twin, and a folder
    // beside a .json file of the same name.
    Put("Storage/Both", "no extension");
    Put("Storage/Both.json", "json twin");
    Put("Storage/Dir/inner.txt", "inside a folder");
    Put("Storage/Dir.json", "beside a folder");
    // A real file just outside the root, so a refused path is not merely a path to something
    // missing.
    std::ofstream(base / "secret.txt") << "outside the root";
    ::setenv("SIEGE_ASSETS", root.c_str(), 1);
  }
  void TearDown() override {
    // The override from SetRoot is static and would carry over into the next test.
    PackagedText::ClearRoot();
    savedEnv ? ::setenv("SIEGE_ASSETS", savedEnv->c_str(), 1) : ::unsetenv("SIEGE_ASSETS");
    fs::remove_all(base);
  }

  void Put(const std::string& relative, const std::string& bytes) const {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }
};

// The message of the `Error` that `action` throws.
template <class Error>
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  // Reached only when the action threw nothing. The empty result then lets the caller's own check
  // run and fail too.
  ADD_FAILURE() << "nothing thrown";
  return {};
}

}  // namespace

TEST_F(PackagedTextFixture, RootComesFromOverrideThenEnvThenBesideTheExecutableThenSource) {
  const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
  // The variable comes first, then the folder beside the executable, the one a level higher, and
  // the source tree. Root settles on the first of these, as this folder exists.
  EXPECT_EQ(PackagedText::SearchOrder(),
            (std::vector<fs::path>{root, exeDir / "assets", exeDir.parent_path() / "assets",
                                   SIEGE_SOURCE_ASSETS}));
  EXPECT_EQ(PackagedText::Root(), root);

  fs::create_directories(base / "other");
  // The override wins although SIEGE_ASSETS still points at the other folder.
  PackagedText::SetRoot(base / "other");
  EXPECT_EQ(PackagedText::Root(), base / "other");
  PackagedText::ClearRoot();
  EXPECT_EQ(PackagedText::Root(), root);

  ::setenv("SIEGE_ASSETS", (base / "nowhere").c_str(), 1);
  // Only inequality is checked, because which later candidate exists depends on where the test was
  // built.
  EXPECT_NE(PackagedText::Root(), base / "nowhere") << "a missing folder is skipped";
  ::unsetenv("SIEGE_ASSETS");
  EXPECT_EQ(PackagedText::SearchOrder().front(), exeDir / "assets");

  // A missing folder is an error when set in code, unlike one named by the variable, which is
  // passed over. A regular file is refused too.
  EXPECT_THROW(PackagedText::SetRoot(base / "nowhere"), FileError);
  EXPECT_NE(
      MessageOf<FileError>([&] { PackagedText::SetRoot(base / "secret.txt"); }).find("secret.txt"),
      std::string::npos);
}

TEST_F(PackagedTextFixture, ReadReturnsTheBytesExactly) {
  // A byte order mark, CRLF line ends and a three-byte UTF-8 character: stripping the mark or
  // converting line ends would change the result.
  const std::string bytes = "\xEF\xBB\xBF{\r\n  \"name\": \"\xE7\x9F\xB3\"\r\n}";
  Put("Storage/Localization/ja.json", bytes);
  EXPECT_EQ(PackagedText::Read("Storage/Localization/ja.json"), bytes);
  EXPECT_EQ(PackagedText::Read("./Storage/Stages/level_sheet.json"), "{\"stages\": []}");
  EXPECT_THROW(PackagedText::Read("Storage/Stages/missing.json"), FileError);
}

TEST_F(PackagedTextFixture, ResourceNamesTryTheExtensionsInOrder) {
  struct Case {
    const char* name;
    std::string expected;
  };
  // The name as given is tried first, so "Storage/Both" does not reach its .json twin.
  // "Storage/Dir" names a folder, which is not a match, so the search goes on to Dir.json.
  const Case cases[] = {
      {"Storage/Stages/level_sheet", "{\"stages\": []}"},
      {"Storage/Text/intro", "once upon a siege"},
      {"Storage/Blob", std::string("\x00\x01\x02", 3)},
      {"Storage/Both", "no extension"},
      {"Storage/Dir", "beside a folder"},
      {"Storage/Text/intro.txt", "once upon a siege"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PackagedText::ReadResource(c.name), c.expected) << c.name;

  try {
    PackagedText::ReadResource("Storage/Stages/stage_99");
    ADD_FAILURE() << "found a missing resource";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("'Storage/Stages/stage_99'"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find(root.string()), std::string::npos) << error.what();
  }
}

TEST_F(PackagedTextFixture, PathsLeavingTheRootAreRefused) {
  // "Storage/../../secret.txt" climbs one level more than it descends. "../secret" would become
  // the existing secret.txt once ReadResource added an extension. The absolute and the empty path
  // are refused as well.
  const std::string escapes[] = {
      "../secret.txt", "Storage/../../secret.txt", "..", (base / "secret.txt").string(), "",
      "../secret"};
  for (const std::string& path : escapes) {
    // Both functions have the same signature, so one loop can run each path through either.
    for (auto read : {&PackagedText::Read, &PackagedText::ReadResource}) {
      std::string message = MessageOf<std::invalid_argument>([&] { read(path); });
      EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
    }
  }
}
