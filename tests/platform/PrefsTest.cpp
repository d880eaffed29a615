/*
 * Checks that Prefs keeps typed values in memory, writes them to prefs.json on Save and reads them
 * back in a new instance. The fixture gives each test its own folder, and temporary Prefs objects
 * serve as fresh readers of the disk. Further tests cover damaged files, which survive as a
 * .corrupt copy, and values or folders that cannot be stored to.
 */
#include "platform/core/Prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "platform/core/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct PrefsFixture : ::testing::Test {
  fs::path dir =
      fs::temp_directory_path() / ("siege-prefs-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file = dir / "prefs.json";

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void PutFile(const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
};

}  // namespace

TEST_F(PrefsFixture, ValuesKeepTheirTypeAcrossInstances) {
  {
    // This instance lives in its own block, so the checks below can only get their values from the
    // file.
    Prefs prefs(dir);
    prefs.SetInt("StageCleared", 7);
    // The smallest int, written as a difference because 2147483648 does not fit in an int and
    // cannot simply be negated.
    prefs.SetInt("Coins", -2147483647 - 1);
    prefs.SetFloat("BGMVolume", -12.5f);
    prefs.SetFloat("Ratio", 0.1f);
    // A whole number must still come back as a float; the GetInt call on this key below expects
    // its default.
    prefs.SetFloat("Whole", 3.0f);
    prefs.SetString("PlayerName", "騎士 \"Knight\"");
    prefs.SetString("Empty", "");
    prefs.Save();
  }
  Prefs prefs(dir);
  EXPECT_EQ(prefs.GetInt("StageCleared"), 7);
  EXPECT_EQ(prefs.GetInt("Coins"), -2147483647 - 1);
  EXPECT_EQ(prefs.GetFloat("BGMVolume"), -12.5f);
  // Compared exactly, so the text form must carry enough digits to restore the same float.
  EXPECT_EQ(prefs.GetFloat("Ratio"), 0.1f);
  EXPECT_EQ(prefs.GetFloat("Whole"), 3.0f);
  EXPECT_EQ(prefs.GetString("PlayerName"), "騎士 \"Knight\"");
  EXPECT_TRUE(prefs.HasKey("Empty"));
  // A stored empty string is a value, so the default is not used.
  EXPECT_EQ(prefs.GetString("Empty", "default"), "");

  // A getter of another type, or a missing key, answers its default.
  EXPECT_EQ(prefs.GetInt("Whole", -1), -1);
  EXPECT_EQ(prefs.GetFloat("StageCleared", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("StageCleared", "none"), "none");
  EXPECT_EQ(prefs.GetInt("PlayerName", -1), -1);
  EXPECT_EQ(prefs.GetInt("Missing", 42), 42);
  EXPECT_EQ(prefs.GetString("Missing"), "");

  prefs.SetString("StageCleared", "retyped");
  EXPECT_EQ(prefs.GetInt("StageCleared", -1), -1) << "setting replaces the value and its type";
  EXPECT_EQ(prefs.GetString("StageCleared"), "retyped");
}

TEST_F(PrefsFixture, ChangesAndDeletionsReachTheDiskOnSave) {
  Prefs writer(dir);
  writer.SetInt("SEVolume", 3);
  writer.SetInt("Tutorial", 1);
  // The unsaved change is visible in writer but not to a second instance, which reads only the
  // file.
  EXPECT_FALSE(Prefs(dir).HasKey("SEVolume")) << "nothing is written before Save";
  writer.Save();
  EXPECT_TRUE(Prefs(dir).HasKey("SEVolume"));

  writer.DeleteKey("SEVolume");
  // Deleting a key that was not set is accepted.
  writer.DeleteKey("NeverSet");
  EXPECT_FALSE(writer.HasKey("SEVolume"));
  writer.Save();
  Prefs afterDelete(dir);
  EXPECT_FALSE(afterDelete.HasKey("SEVolume"));
  // Deleting one key leaves the others in the saved file.
  EXPECT_EQ(afterDelete.GetInt("Tutorial"), 1);

  writer.DeleteAll();
  writer.Save();
  EXPECT_FALSE(Prefs(dir).HasKey("Tutorial"));
  // Counts the folder's entries; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "only prefs.json, no temporary file";
}

TEST_F(PrefsFixture, UnreadableFileKeepsItsBytesUntilSaveCopiesIt) {
  const std::string corruptions[] = {
      "{\"version\": 1, \"values\": {\"Coins\": 1",           // cut short
      "",                                                     // empty
      "[1, 2]",                                               // not an object
      "{\"version\": 2, \"values\": {}}",                     // unknown version
      "{\"version\": 1, \"values\": {\"Sound\": true}}",      // unsupported type
      "{\"version\": 1, \"values\": {\"Big\": 4294967296}}",  // int out of range
  };
  for (const std::string& bytes : corruptions) {
    SCOPED_TRACE(bytes);
    // The pass before left a copy here, which would break the check that no copy exists before
    // Save.
    fs::remove(dir / "prefs.json.corrupt");
    PutFile(bytes);

    ::testing::internal::CaptureStderr();
    Prefs prefs(dir);
    // The capture surrounds the constructor alone, so the warning must come from loading, not from
    // a later Save.
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(file.string()), std::string::npos) << "the warning names the file: " << log;
    // The first case contains a readable "Coins" entry before it breaks off. Nothing is taken over
    // from a file that fails to load.
    EXPECT_FALSE(prefs.HasKey("Coins"));

    prefs.SetInt("Coins", 5);
    // Neither loading nor setting a value touches the file, so the damaged data can still be
    // recovered by hand until Save.
    EXPECT_EQ(Files::ReadFile(file), bytes) << "untouched before Save";
    EXPECT_FALSE(Files::Exists(dir / "prefs.json.corrupt"));

    prefs.Save();
    // Save first keeps the damaged bytes under the .corrupt name; the normal file then holds only
    // the new values.
    EXPECT_EQ(Files::ReadFile(dir / "prefs.json.corrupt"), bytes);
    EXPECT_EQ(Prefs(dir).GetInt("Coins"), 5);
  }
}

TEST_F(PrefsFixture, UnstorableValuesAndUnwritableFolderRaiseNamedErrors) {
  Prefs prefs(dir);
  // The parameter is auto because each lambda has its own type. The message must contain the key,
  // so a caller can tell which setting was refused.
  auto expectRefused = [](auto set, const std::string& named) {
    try {
      set();
      ADD_FAILURE() << "accepted " << named;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
    }
  };
  expectRefused([&] { prefs.SetFloat("Volume", std::nanf("")); }, "Volume");
  expectRefused([&] { prefs.SetFloat("Zoom", std::numeric_limits<float>::infinity()); }, "Zoom");
  expectRefused([&] { prefs.SetString("Name", "\xff\xfe"); }, "Name");
  // The key ends in a UTF-8 lead byte without its continuation. Keys are checked like values, and
  // only the readable part is looked for in the message.
  expectRefused([&] { prefs.SetInt("Bad\xc3", 1); }, "Bad");
  // A refused value leaves no entry behind.
  EXPECT_FALSE(prefs.HasKey("Volume"));

  // Opening Prefs on a missing folder and setting values both work; the error comes from Save,
  // which does not create the folder.
  Prefs homeless(dir / "missing");
  homeless.SetInt("Coins", 1);
  try {
    homeless.Save();
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const FileError& error) {
    // The error names prefs.json itself, not a temporary file used on the way.
    EXPECT_EQ(error.path(), dir / "missing" / "prefs.json");
  }
}
