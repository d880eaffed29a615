// Level records: a fresh install's levels, stage levels at 1 for unlisted ids, a stored map
// replacing the default whole, and the packaged level sheet's rows.
#include <gtest/gtest.h>

#include "StorageFixture.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/LevelSheetRepo.h"
#include "storage/repo/StageLevelRepo.h"

using LevelRecords = StorageFixture;

TEST_F(LevelRecords, FreshInstallHasTheStartingLevelsAndLocksUnlistedKinds) {
  LevelEntity level = LevelRepo().LoadRecord();
  EXPECT_EQ(level.DefaultLevel, 0);
  EXPECT_EQ(level.Crystal, 1);
  EXPECT_EQ(level.BuildingMaterials, 1);
  EXPECT_EQ(level.UnitProduction, 1);
  EXPECT_EQ(level.Unit, (std::map<int, int>{{1, 1}}));
  EXPECT_EQ(level.Block, (std::map<int, int>{{3, 1}, {4, 1}, {1001, 1}}));
  // Unit 2 is not listed, so it gets DefaultLevel, and level 0 means locked.
  EXPECT_EQ(level.GetUnitLevel(2), 0);
  EXPECT_FALSE(LevelEntity::IsUnlocked(level.GetUnitLevel(2)));
  EXPECT_TRUE(LevelEntity::IsUnlocked(level.GetBlockLevel(1001)));
  // Loading alone creates nothing on disk; the defaults come from the record itself.
  EXPECT_FALSE(std::filesystem::exists(base / "data" / "Storage"));
}

TEST_F(LevelRecords, StoredPropertiesReplaceTheDefaultsWholeAndAbsentOnesKeepThem) {
  PutStored("level", R"({"Unit":{"1":3,"2":1},"Crystal":4})");
  LevelEntity level = LevelRepo().LoadRecord();
  EXPECT_EQ(level.Unit, (std::map<int, int>{{1, 3}, {2, 1}}));
  EXPECT_EQ(level.Crystal, 4);
  // Block is absent from the stored text and keeps its default map.
  EXPECT_EQ(level.Block, (std::map<int, int>{{3, 1}, {4, 1}, {1001, 1}}));

  PutStored("level", R"({"Unit":{"7":1}})");
  // The default entry for unit 1 is gone: a stored map is not merged with the default one.
  EXPECT_EQ(LevelRepo().LoadRecord().Unit, (std::map<int, int>{{7, 1}}));
}

TEST_F(LevelRecords, SavedLevelsAreOneLineWithQuotedIdsAndABom) {
  LevelEntity level;
  // Adds to the default map, so unit 1 is saved too. The ids are sorted as numbers, which puts
  // 1001 after 4 in the expected text.
  level.Unit[2] = 3;
  LevelRepo().Save(level);
  EXPECT_EQ(Bytes(StorageFile("level")),
            std::string(BOM) +
                R"({"DefaultLevel":0,"Crystal":1,"BuildingMaterials":1,"UnitProduction":1,)"
                R"("Unit":{"1":1,"2":3},"Block":{"3":1,"4":1,"1001":1}})");
  EXPECT_EQ(LevelRepo().LoadRecord().GetUnitLevel(2), 3);
}

TEST_F(LevelRecords, StageLevelsPutUnlistedKindsAtLevelOne) {
  PutPackaged("Storage/Stages/level_2_3", R"({"Unit":{"2":4}})");
  StageLevelEntity stage = StageLevelRepo(2, 3).LoadRecord();
  EXPECT_EQ(stage.GetUnitLevel(2), 4);
  // Unit 5 is not in the file and gets level 1, where the player's own record would give 0.
  EXPECT_EQ(stage.GetUnitLevel(5), 1);
  EXPECT_EQ(stage.GetBlockLevel(1008), 1);
  EXPECT_EQ(StageLevelRepo(2, 3).FileName, "Stages/level_2_3");

  // A stage without a packaged file is no error; it yields a record with an empty choice of
  // levels, each kind at 1.
  StageLevelEntity missing = StageLevelRepo(9, 9).LoadRecord();
  EXPECT_EQ(missing.DefaultLevel, 1);
  EXPECT_EQ(missing.GetUnitLevel(3), 1);
}

TEST_F(LevelRecords, LevelSheetGivesRowsByKindAndLevelAndNothingWithoutThePackage) {
  // Without the packaged file Load returns nothing, so its result must be checked before it is
  // dereferenced.
  EXPECT_FALSE(LevelSheetRepo().Load());
  PutPackaged("Storage/level_sheet",
              R"({"Crystal":{"1":{"HP":800}},"Unit":{"1":{"1":{"HP":100},"2":{"HP":120}}},)"
              R"("Block":{"1001":{"1":{"HP":50}}}})");
  LevelSheetEntity sheet = *LevelSheetRepo().Load();
  ASSERT_NE(sheet.GetUnitMeta(1, 2), nullptr);
  EXPECT_EQ(sheet.GetUnitMeta(1, 2)->Find("HP")->Describe(), "120");
  // An unknown level of a known unit and an unknown unit both give null instead of a default row.
  EXPECT_EQ(sheet.GetUnitMeta(1, 3), nullptr);
  EXPECT_EQ(sheet.GetUnitMeta(2, 1), nullptr);
  EXPECT_NE(sheet.GetBlockMeta(1001, 1), nullptr);
  ASSERT_TRUE(sheet.Crystal);
  EXPECT_EQ(sheet.Crystal->count(1), 1u);
  // A section missing from the sheet stays unset, which callers can tell from one that is present.
  EXPECT_FALSE(sheet.UnitProduction);
}
