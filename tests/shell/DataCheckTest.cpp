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
  fs::path root =
      fs::temp_directory_path() /
      ("siege-datacheck-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  AssetsCopy() {
    fs::remove_all(root);
    fs::copy(engine::PackagedText::Root(), root, fs::copy_options::recursive);
  }
  ~AssetsCopy() { fs::remove_all(root); }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << text;
  }
};

bool Names(const DataCheckReport& report, const std::string& file, const std::string& words) {
  for (const DataProblem& p : report.problems)
    if (p.file == file && p.reason.find(words) != std::string::npos)
      return true;
  return false;
}

}  // namespace

TEST(DataCheck, TheShippedDataIsClean) {
  DataCheckReport report = DataCheck(engine::PackagedText::Root()).Run();
  for (const DataProblem& p : report.problems)
    ADD_FAILURE() << p.file << ": " << p.reason;
  EXPECT_GT(report.documents, 0);
  EXPECT_GT(report.textKeys, 0);
}

TEST(DataCheck, BrokenFilesAreNamedWithTheirReason) {
  struct Case {
    const char* file;
    const char* text;
    const char* reportedFile;
    const char* words;
  };
  const Case cases[] = {
      {"Storage/broken.json", "{\"Level\": ", "Storage/broken.json", "does not parse"},
      {"Localization/lang_en/Home.json", "{\"ok\": {\"type\": 0, \"Data\": \"OK\"}}",
       "Localization/lang_en/Home.json", "also in the \"all\" table"},
      {"Localization/lang_en/Craft.json", "{\"only_en\": {\"type\": 0, \"Data\": \"x\"}}",
       "Localization/lang_ja/Craft.json", "'only_en' has no Japanese text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AssetsCopy assets;
    assets.Write(c.file, c.text);
    DataCheckReport report = DataCheck(assets.root).Run();
    EXPECT_FALSE(report.clean());
    EXPECT_TRUE(Names(report, c.reportedFile, c.words)) << report.Summary();
  }
}
