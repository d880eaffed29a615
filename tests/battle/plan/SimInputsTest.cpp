/*
 * Feeds ResolveSimInputs stage names and input files and checks the setup it returns or the
 * one-line refusal it throws. The fixture points the engine's data directory at a fresh temporary
 * folder, so the stored records it finds are the ones a test has written with Put. Refusal turns
 * the thrown error into text, which lets a table of bad inputs compare messages.
 */
#include "battle/plan/SimInputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Files.h"

namespace fs = std::filesystem;

namespace {

// A private data directory and a folder of input files, both removed afterwards.
class SimInputsTest : public ::testing::Test {
 protected:
  // Clears leftovers first: a process id can come round again after a run that was cut short, and
  // old records would then be read as stored ones.
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    engine::Files::SetDataDir(dir_ / "data");
  }
  void TearDown() override {
    // The data directory is set for the whole process, so it is put back before the folder it
    // names is deleted.
    engine::Files::ResetDataDir();
    fs::remove_all(dir_);
  }

  // Creates missing parent folders, so a name such as data/Storage/level.json lands in the data
  // directory. The stream is a temporary that closes at the end of its statement, so the text is
  // written out before the path is returned.
  std::string Put(const std::string& name, const std::string& text) const {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // An input that is not refused yields a word found in none of the expected messages, so the
  // caller's search fails. Exceptions of other types pass through and fail the test.
  std::string Refusal(const SimInputs& inputs) const {
    try {
      ResolveSimInputs(inputs);
    } catch (const SimInputError& error) {
      return error.what();
    }
    return "accepted";
  }

  // googletest sets the current test before it constructs the fixture, so the name is available to
  // this initialiser. With the process id it keeps tests run in parallel apart.
  fs::path dir_ =
      fs::temp_directory_path() / ("siege-sim-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SimInputsTest, AStageFightsTheStoredProductionElseFiftyFiveBarbariansAndSavesNothing) {
  SimSetup setup = ResolveSimInputs({.stage = "1-3"});
  EXPECT_EQ(setup.label, "1-3");
  ASSERT_TRUE(setup.options.stage);
  EXPECT_EQ(setup.options.stage->Level, 1);
  EXPECT_EQ(setup.options.stage->Wave, 3);
  EXPECT_FALSE(setup.options.saveResult);
  EXPECT_FALSE(setup.plan) << "the default plan";
  ASSERT_TRUE(setup.options.production);
  EXPECT_EQ(setup.options.production->at(AbsUnitMeta::ID_BARBARIAN).Quantity, 55);

  // The stored record replaces the default instead of adding to it: one entry with 7 giants and no
  // barbarians.
  Put("data/Storage/unit_production.json", R"({"3": {"UnitId": 3, "Quantity": 7}})");
  setup = ResolveSimInputs({.stage = "1-3"});
  EXPECT_EQ(setup.options.production->size(), 1u);
  EXPECT_EQ(setup.options.production->at(AbsUnitMeta::ID_GIANT).Quantity, 7);
}

TEST_F(SimInputsTest, AFortressFileFightsEveryIdAtLevelOneUnlessLevelsAreGiven) {
  const std::string craft =
      Put("fort.json", R"({"CraftItems": [{"Id": 3, "Position": {"x": 2, "y": -2, "z": 0}}]})");
  SimSetup setup = ResolveSimInputs({.craftFile = craft});
  ASSERT_TRUE(setup.options.craft);
  EXPECT_EQ(setup.options.craft->CraftItems.size(), 1u);
  ASSERT_TRUE(setup.options.enemyLevels);
  EXPECT_EQ(setup.options.enemyLevels->GetBlockLevel(1004), 1);

  // Only id 3 is listed, so id 4 stays at level 1.
  const std::string levels = Put("levels.json", R"({"Block": {"3": 4}})");
  setup = ResolveSimInputs({.craftFile = craft, .enemyLevelsFile = levels});
  EXPECT_EQ(setup.options.enemyLevels->GetBlockLevel(3), 4);
  EXPECT_EQ(setup.options.enemyLevels->GetBlockLevel(4), 1);
}

TEST_F(SimInputsTest, BadInputIsRefusedWithOneLineNamingIt) {
  const std::string badJson = Put("bad.json", R"({"CraftItems": [)");
  const std::string unknownBlock =
      Put("block.json", R"({"CraftItems": [{"Id": 77, "Position": {"x": 2, "y": -2, "z": 0}}]})");
  const std::string unknownUnit = Put("prod.json", R"({"42": {"UnitId": 42, "Quantity": 1}})");
  const std::string badPlan = Put("plan.json", R"([{"t": 1, "unit": 99, "x": 0, "y": 0}])");
  struct Case {
    SimInputs inputs;
    std::string expected;
  };
  // A stage given together with the malformed fortress file yields the exclusion message, not the
  // one about the JSON.
  const Case cases[] = {
      {{.stage = "9-9"}, "unknown stage 9-9"},
      {{.stage = "first"}, "unknown stage first"},
      {{.stage = "1-0"}, "unknown stage 1-0"},
      {{}, "give --stage L-W or --craft FILE"},
      {{.stage = "1-1", .craftFile = badJson}, "exclude each other"},
      {{.craftFile = badJson}, badJson},
      {{.craftFile = (dir_ / "none.json").string()}, "none.json: no such file"},
      {{.craftFile = unknownBlock}, "unknown block id 77"},
      {{.stage = "1-1", .enemyLevelsFile = badJson}, badJson},
      {{.stage = "1-1", .productionFile = unknownUnit}, "unknown unit id 42"},
      {{.stage = "1-1", .planFile = badPlan}, "step 1 unknown unit id 99"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(c.inputs);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST_F(SimInputsTest, AStoredRecordThatCannotBeReadIsNamed) {
  for (const char* name : {"unit_production.json", "level.json"}) {
    Put(std::string("data/Storage/") + name, "{\"1\": ");
    const std::string message = Refusal({.stage = "1-1"});
    EXPECT_NE(message.find(name), std::string::npos) << message;
    // Lets the next round fail on its own file; a broken unit_production.json left behind could be
    // reported in place of level.json.
    fs::remove(dir_ / "data/Storage" / name);
  }
}

}  // namespace
