/*
 * Runs DataCheck over an assets folder and looks at the problems it reports, each a file with a
 * reason. The shipped data must give none, while the tests for broken data first copy it to a
 * temporary folder, damage one file there and expect that file to be reported. The shipped folder
 * is therefore only read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/PackagedText.h"
#include "shell/DataCheck.h"

namespace fs = std::filesystem;

namespace {

// A throwaway assets folder holding a copy of the shipped data.
struct AssetsCopy {
  // The test's name keeps the folders of different tests apart. current_test_info() is null
  // outside a running test, so an AssetsCopy can only be made inside one.
  fs::path root =
      fs::temp_directory_path() /
      ("siege-datacheck-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Clears what an aborted run left behind first: without an overwrite option, fs::copy fails on a
  // file that already exists.
  AssetsCopy() {
    fs::remove_all(root);
    fs::copy(engine::PackagedText::Root(), root, fs::copy_options::recursive);
  }
  ~AssetsCopy() { fs::remove_all(root); }
  // Replaces a shipped file or adds a new one. The temporary stream closes at the end of the
  // statement, so the text is on disk before DataCheck reads it.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << text;
  }
};

// The file must match exactly, the reason only has to contain `words`; empty `words` accept
// whatever reason is given.
bool Names(const DataCheckReport& report, const std::string& file, const std::string& words) {
  for (const DataProblem& p : report.problems)
    if (p.file == file && p.reason.find(words) != std::string::npos)
      return true;
  return false;
}

}  // namespace

TEST(DataCheck, AMissingStageFileIsNamed) {
  AssetsCopy assets;
  fs::remove(assets.root / "Storage/Stages/craft_2_5.json");
  DataCheckReport report = DataCheck(assets.root).Run();
  EXPECT_TRUE(Names(report, "Storage/Stages/craft_2_5.json", "missing")) << report.Summary();
}

TEST(DataCheck, TheShippedDataIsClean) {
  DataCheckReport report = DataCheck(engine::PackagedText::Root()).Run();
  for (const DataProblem& p : report.problems)
    ADD_FAILURE() << p.file << ": " << p.reason;
  // Without these two checks, a run that found no files at all would pass as well.
  EXPECT_GT(report.documents, 0);
  EXPECT_GT(report.textKeys, 0);
}

TEST(DataCheck, BrokenFilesAreNamedWithTheirReason) {
  struct Case {
    const char* file;
    const char* text;
    // Can differ from the file written: a key added to the English Craft table is reported against
    // the Japanese one, which lacks it.
    const char* reportedFile;
    const char* words;
  };
  const Case cases[] = {
      {"Storage/broken.json", "{\"Level\": ", "Storage/broken.json", "does not parse"},
      {"Localization/lang_en/Home.json", "{\"ok\": {\"type\": 0, \"Data\": \"OK\"}}",
       "Localization/lang_en/Home.json", "also in the \"all\" table"},
      {"Localization/lang_en/Craft.json", "{\"only_en\": {\"type\": 0, \"Data\": \"x\"}}",
       "Localization/lang_ja/Craft.json", "'only_en' has no Japanese text"},
      {"Storage/Stages/craft_1_2.json",
       "{\"CraftItems\":[{\"Id\":4,\"Position\":{\"x\":12.5,\"y\":-2.5,\"z\":0.0}}],"
       "\"MiniCrystals\":[{\"x\":13.5,\"y\":-3.0,\"z\":0.0}]}",
       "Storage/Stages/craft_1_2.json", "1 mini crystals, at least 2 needed"},
      {"Storage/Stages/craft_1_3.json",
       "{\"CraftItems\":[{\"Id\":77,\"Position\":{\"x\":12.5,\"y\":-2.5,\"z\":0.0}}]}",
       "Storage/Stages/craft_1_3.json", "unknown block id 77"},
      {"Storage/Stages/level_2_1.json", "{\"DefaultLevel\":1,\"Crystal\":42}",
       "Storage/Stages/level_2_1.json", "no row for the crystal at level 42"},
      {"Storage/stage_reward.json", "{\"Reward\":{\"1_1\":{\"Gold\":100}}}",
       "Storage/stage_reward.json", "no first-clear reward for stage 1-2"},
      {"Storage/Stages/level_3_10.json", "{\"DefaultLevel\": ", "Storage/Stages/level_3_10.json",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh copy for each case, removed at the end of the pass, so one case's damage cannot show
    // up in the next report.
    AssetsCopy assets;
    assets.Write(c.file, c.text);
    DataCheckReport report = DataCheck(assets.root).Run();
    EXPECT_FALSE(report.clean());
    EXPECT_TRUE(Names(report, c.reportedFile, c.words)) << report.Summary();
  }
}
