// The repositories: document names, defaults of missing documents, and the slot and entry
// operations of fortresses, formations and clear data.
#include <gtest/gtest.h>

#include <cstdio>

#include "StorageFixture.h"
#include "storage/repo/AllCraftsRepo.h"
#include "storage/repo/BattleHistoryRepo.h"
#include "storage/repo/ClearDataDictRepo.h"
#include "storage/repo/EnemyCraftRepo.h"
#include "storage/repo/FormationRepo.h"
#include "storage/repo/LevelSheetRepo.h"
#include "storage/repo/StageLevelRepo.h"
#include "storage/repo/StageRewardRepo.h"
#include "storage/repo/UnitProductionRepo.h"

namespace {

using Repositories = StorageFixture;

// A fortress with one piece. The block id is what the tests read back to tell fortresses apart;
// the position is arbitrary, and MiniCrystals stay as the constructor made them.
CraftEntity CraftOf(int blockId) {
  CraftEntity craft;
  craft.CraftItems.push_back({blockId, {1.0f, 2.0f, 0.0f}});
  return craft;
}

}  // namespace

// The fixture's folders hold no documents here, so each value comes from the code. LoadRecord
// answers a default record, while the two Load calls checked here answer an empty result.
TEST_F(Repositories, MissingDocumentsGiveTheirDefaults) {
  EXPECT_EQ(UnitProductionRepo().LoadRecord().size(), 0u);
  EXPECT_EQ(ClearDataDictRepo().LoadRecord().size(), 0u);
  EXPECT_EQ(FormationRepo().LoadRecord().Slots.size(), 1u);
  EXPECT_EQ(StageRewardRepo().LoadRecord().Reward.size(), 0u);
  EXPECT_FALSE(EnemyCraftRepo(StagePrefsDto{4, 4}).Load());
  EXPECT_FALSE(AllCraftsRepo().Load());
  // LoadCraft falls back to a default fortress where Load finds nothing; the two crystals are the
  // constructor's.
  EXPECT_EQ(AllCraftsRepo().LoadCraft(AllCraftsRepo::FIRST_INDEX).MiniCrystals.size(), 2u);
  EXPECT_EQ(EnemyCraftRepo(StagePrefsDto{1, 2}).fileName, "Stages/craft_1_2");
  EXPECT_EQ(StageLevelRepo(StagePrefsDto{10, 1}).FileName, "Stages/level_10_1");
}

TEST_F(Repositories, FortressSlotsAreUpdatedAndAddedByIndexOnly) {
  AllCraftsRepo repo;
  // Index 0 can be updated before anything is stored, because a default AllCraftsEntity already
  // holds one fortress. AddCraft therefore answers 1.
  repo.UpdateCraft(0, CraftOf(4));
  EXPECT_EQ(repo.AddCraft(CraftOf(1001)), 1);
  EXPECT_EQ(repo.LoadCraft(0).CraftItems[0].Id, 4);
  EXPECT_EQ(repo.LoadCraft(1).CraftItems[0].Id, 1001);
  EXPECT_EQ(repo.Load()->Crafts.size(), 2u);

  // With two fortresses the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside at
  // either end.
  for (int index : {-1, 2}) {
    EXPECT_THROW(repo.LoadCraft(index), std::out_of_range) << index;
    EXPECT_THROW(repo.UpdateCraft(index, CraftOf(3)), std::out_of_range) << index;
  }
  // Saving the whole entity is refused with a message that demands an index. ADD_FAILURE is
  // reached only if Save returns.
  try {
    repo.Save(AllCraftsEntity{});
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(),
                 "このメソッドは使用してはいけません。必ず indexを渡して保存すること");
  }
  // Neither the refused save nor the out-of-range updates changed the count.
  EXPECT_EQ(repo.Load()->Crafts.size(), 2u);
}

TEST_F(Repositories, FormationSlotsAreReplacedOrAppended) {
  FormationRepo repo;
  FormationSlotEntity slot{{2, 3}};
  // An index past the end appends instead of leaving a gap: the default formation has one slot, so
  // index 5 lands at position 1.
  repo.SaveOne(5, slot);
  FormationEntity stored = repo.LoadRecord();
  ASSERT_EQ(stored.Slots.size(), 2u);
  EXPECT_EQ(stored.Slots[0].IdList, std::vector<int>{1});
  EXPECT_EQ(stored.Slots[1].IdList, (std::vector<int>{2, 3}));

  repo.SaveOne(0, FormationSlotEntity{{9}});
  EXPECT_EQ(repo.LoadOne(0).IdList, std::vector<int>{9});
  // Past the end, LoadOne gives a default slot, not the first one: slot 0 holds {9} by now, yet
  // the answer is {1}.
  EXPECT_EQ(repo.LoadOne(7).IdList, std::vector<int>{1});
  EXPECT_EQ(repo.LoadRecord().Slots.size(), 2u);
  EXPECT_THROW(repo.SaveOne(-1, slot), std::out_of_range);
}

TEST_F(Repositories, ClearDataIsSavedUnderTheStageKeyKeepingOtherEntries) {
  ClearDataDictRepo repo;
  repo.SaveOne(StagePrefsDto{1, 1}, ClearDataEntity{2});
  repo.SaveOne(StagePrefsDto{2, 3}, ClearDataEntity{3});
  // The second save for 1_1 replaces 2 stars by 1: the later value wins even when it is lower, and
  // 2_3 stays.
  repo.SaveOne(StagePrefsDto{1, 1}, ClearDataEntity{1});
  EXPECT_EQ(Bytes(StorageFile("clear_data")),
            std::string(BOM) + R"({"1_1":{"Star":1},"2_3":{"Star":3}})");
}

TEST_F(Repositories, StageRewardWithoutAnEntryIsMinusOneGold) {
  PutPackaged("Storage/stage_reward", R"({"Reward":{"1_1":{"Gold":100}}})");
  StageRewardEntity rewards = StageRewardRepo().LoadRecord();
  EXPECT_EQ(rewards.RewardOf("1_1").Gold, 100);
  // The missing entry answers -1, which keeps it apart from a reward of 0.
  EXPECT_EQ(rewards.RewardOf("1_2").Gold, -1);
}

TEST_F(Repositories, BattleHistoryIsAListOfItsDocuments) {
  EXPECT_TRUE(BattleHistoryRepo<ClearDataEntity>().LoadRecord().empty());
  BattleHistoryRepo<ClearDataEntity>().Save({{1}, {2}});
  EXPECT_EQ(Bytes(StorageFile("battle_history")), std::string(BOM) + R"([{"Star":1},{"Star":2}])");
  EXPECT_EQ(BattleHistoryRepo<ClearDataEntity>().LoadRecord().size(), 2u);
}

// A plain TEST without the fixture, so it reads the shipped data. Clearing the root drops one that
// was set earlier in the process.
TEST(PackagedData, EveryShippedStageAndTableLoads) {
  engine::PackagedText::ClearRoot();
  ASSERT_TRUE(LevelSheetRepo().Load());
  EXPECT_NE(LevelSheetRepo().Load()->GetUnitMeta(1, 1), nullptr);
  EXPECT_EQ(StageRewardRepo().LoadRecord().RewardOf("1_1").Gold, 100);
  auto stages =
      std::filesystem::directory_iterator(engine::PackagedText::Root() / "Storage/Stages");
  int crafts = 0;
  for (const auto& entry : stages) {
    std::string name = entry.path().stem().string();
    // rfind from position 0 is a prefix test; the level files in the same folder are skipped here
    // and loaded through their craft's numbers.
    if (name.rfind("craft_", 0) != 0)
      continue;
    int level = 0;
    int wave = 0;
    // Both numbers must parse: craft_1_2 gives level 1 and wave 2. ASSERT ends the test at the
    // first bad name.
    ASSERT_EQ(std::sscanf(name.c_str(), "craft_%d_%d", &level, &wave), 2) << name;
    EXPECT_TRUE(EnemyCraftRepo(level, wave).Load()) << name;
    EXPECT_NO_THROW(StageLevelRepo(level, wave).Load()) << name;
    ++crafts;
  }
  // Without this an empty folder would pass.
  EXPECT_GT(crafts, 0);
}
