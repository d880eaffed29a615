/*
 * Follows level values from sheet text to the metas in use. JSON becomes a LevelSheetEntity,
 * LevelSheetMetas reads its rows into typed metas, and MetaUpdatator::All applies the rows that a
 * player's or a stage's record selects. Reading comes before applying, so the failure tests expect
 * untouched metas after an error. Most tests use the small sheet below; the last one runs the
 * packaged sheet against the stage settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "gamedata/LevelSheetReader.h"
#include "gamedata/MetaDto.h"
#include "gamedata/MetaUpdatator.h"
#include "gamedata/StageSettingSO.h"
#include "gamedata/blocks/WeaponBlockMetas.h"
#include "gamedata/units/UnitMetas.h"
#include "storage/entity/LevelSheetEntity.h"
#include "storage/json/JsonText.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/LevelSheetRepo.h"
#include "storage/repo/StageLevelRepo.h"

namespace {

// Units 7 and 10 are kinds the registry does not hold: their rows are never read, bad or not.
constexpr const char* kSheet = R"({
  "Crystal": {"1": {"Level": 1, "HP": 800, "HPForMiniCrystal": 350, "UpgradeCost": 400},
              "2": {"Level": 2, "Name": "x", "HP": 920, "HPForMiniCrystal": 402, "UpgradeCost": 560}},
  "BuildingMaterials": {"1": {"Level": 1, "Quantity": 80, "UpgradeCost": 300}},
  "UnitProduction": {"1": {"Level": 1, "Quantity": 55, "UpgradeCost": 250}},
  "Unit": {
    "1": {"1": {"Level": 1, "HP": 31, "AttackPower": 16, "Cost": 2, "UpgradeCost": 100,
                "BulletMeta": {"Power": 26}},
          "2": {"Level": 2, "HP": 40, "AttackPower": 20, "Cost": 3, "UpgradeCost": 200,
                "Speed": 9.0, "AttackRange": 5.0, "Force": 1.0, "Name": "x", "CtpUnitScaleCOEF": 2.0,
                "BulletMeta": {"Power": 30, "HP": 999, "LifeTime": 9.0, "UnitBulletInScaleCOEF": 2.0}}},
    "2": {"1": {"Level": 1, "HP": 22, "AttackPower": 9}},
    "3": {"1": {"Level": 1, "BulletMeta": {}}},
    "7": {"1": {"HP": "never read"}},
    "10": {"1": {"HP": 1}}
  },
  "Block": {
    "3": {"1": {"Level": 1, "HP": 12, "Cost": 1, "UpgradeCost": 50, "DamageRate": 1.5}},
    "1001": {"1": {"Level": 1, "HP": 90}},
    "1007": {"1": {"Level": 1, "HP": 100, "WeaponBlockMeta": {"AttackPower": 7}}}
  }
})";

// Converts only the outer structure. Rows with values of the wrong type pass through here, and
// their errors surface when LevelSheetMetas reads them.
LevelSheetEntity SheetFrom(const std::string& text) {
  return FromJsonValue<LevelSheetEntity>(ParseJsonText(text));
}

// The fixture's sheet with one more block section entry.
std::string WithBlock(const std::string& entry) {
  std::string text = kSheet;
  // The search text reaches as far as HP 12 because unit 3 starts with the same characters earlier
  // in the sheet. The entry goes in front of block 3, followed by a comma, which keeps the JSON
  // valid. If that row is edited, this text must follow, or insert throws on the npos position.
  text.insert(text.find("\"3\": {\"1\": {\"Level\": 1, \"HP\": 12"), entry + ",");
  return text;
}

// gtest builds a new fixture for each test, so the sheet and metas start fresh. Both members are
// already constructed when SetUp runs.
class LevelApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { AllyMeta::Reset(); }

  // at throws for an id that is not registered, so a wrong id ends the test instead of yielding a
  // null reference.
  AbsUnitMeta& Unit(int id) { return *metas.UnitMetaUtil.AllDict().at(id); }
  AbsBlockMeta& Block(int id) { return *metas.BlockMetaUtil.AllDict().at(id); }

  LevelSheetEntity sheet = SheetFrom(kSheet);
  MetaDto metas;
};

TEST_F(LevelApplicationTest, RecordRaisesItsKindsToTheirRowsAndOnlyTheLevelValues) {
  LevelEntity record;
  record.Crystal = 2;
  // Unit 4 is left out and must stay at level 0. The building materials and unit production are
  // not set either, yet the checks below expect their level 1 rows, which is the record's default.
  record.Unit = {{1, 2}, {2, 1}, {3, 1}};
  // Block 4 is recorded at level 1 but has no row in the sheet. For a block that is no error: it
  // keeps its construction values. A facility without its row throws, as a later test shows.
  record.Block = {{3, 1}, {4, 1}, {1001, 1}, {1007, 1}};
  MetaUpdatator updater(record, sheet, metas);
  updater.All();
  updater.All();  // twice is the same as once

  const AbsUnitMeta& barbarian = Unit(1);
  EXPECT_EQ(barbarian.Level(), 2);
  EXPECT_EQ(barbarian.HP(), 40);
  EXPECT_EQ(barbarian.AttackPower(), 20);
  EXPECT_EQ(barbarian.Cost(), 3);
  EXPECT_EQ(barbarian.UpgradeCost(), 200);
  EXPECT_EQ(barbarian.BulletMeta().Power(), 30);
  // The row's carrier says HP 999 and LifeTime 9.0; only its Power of 30 may get through.
  EXPECT_EQ(barbarian.BulletMeta().HP(), 50);
  EXPECT_FLOAT_EQ(barbarian.BulletMeta().LifeTime(), 1.8f);
  EXPECT_FLOAT_EQ(barbarian.BulletMeta().UnitBulletInScaleCOEF(), 0.8f);
  EXPECT_EQ(barbarian.Name(), "name_barbarian");
  // The level 2 row also sets Speed, AttackRange, Force and the scale. These belong to the kind,
  // so 0.4 must survive the row's 9.0.
  EXPECT_FLOAT_EQ(barbarian.Speed(), 0.4f);
  EXPECT_FLOAT_EQ(barbarian.AttackRange(), 0.1f);
  EXPECT_FLOAT_EQ(barbarian.Force(), 10);
  EXPECT_FLOAT_EQ(barbarian.CtpUnitScaleCOEF(), 1);

  EXPECT_EQ(Unit(2).HP(), 22);
  EXPECT_EQ(Unit(2).BulletMeta().Power(), 15) << "a row without a carrier keeps the kind's";
  EXPECT_EQ(Unit(3).BulletMeta().Power(), 0) << "a carrier without Power is a plain carrier";
  // The row's plain carrier is not piercing, so true here shows that the carrier was not replaced
  // as a whole.
  EXPECT_TRUE(Unit(3).BulletMeta().IsPiercing());
  EXPECT_EQ(Unit(4).Level(), 0) << "locked, no row";
  EXPECT_EQ(Unit(4).HP(), 50);

  EXPECT_EQ(metas.CrystalMeta.Level, 2);
  EXPECT_EQ(metas.CrystalMeta.HP, 920);
  EXPECT_EQ(metas.CrystalMeta.HPForMiniCrystal, 402);
  EXPECT_EQ(metas.CrystalMeta.UpgradeCost, 560);
  EXPECT_EQ(metas.CrystalMeta.Name, "name_crystal");
  EXPECT_EQ(metas.BuildingMaterialsMeta.Quantity, 80);
  EXPECT_EQ(metas.UnitProductionMeta.UpgradeCost, 250);

  EXPECT_EQ(Block(3).HP(), 12);
  EXPECT_FLOAT_EQ(Block(3).DamageRate(), 1.5f);
  EXPECT_EQ(Block(3).UpgradeCost(), 50);
  EXPECT_EQ(Block(4).Level(), 0) << "no row for wood";
  // Cast to a reference, so a block that is no weapon throws std::bad_cast instead of giving a
  // null to dereference.
  auto& poison = dynamic_cast<IWeaponBlockMeta&>(Block(1007)).WeaponBlockMeta();
  EXPECT_EQ(poison.AttackPower(), 7);
  EXPECT_EQ(poison.WeaponRangeShape(), WeaponRangeShape::Circle) << "a plain part's shape";
  auto& cannon = dynamic_cast<IWeaponBlockMeta&>(Block(1001)).WeaponBlockMeta();
  EXPECT_EQ(Block(1001).HP(), 90);
  // The cannon's row has no weapon part, so the power must equal that of a newly built cannon.
  EXPECT_EQ(cannon.AttackPower(), CannonBlockMeta().WeaponBlockMeta().AttackPower());
}

// The stage lists no units, yet barbarian and unit 2 get their level 1 rows: HP 31 and 22.
TEST_F(LevelApplicationTest, StageRecordRaisesUnlistedKindsToLevelOne) {
  StageLevelEntity stage;
  stage.Unit = {};
  MetaUpdatator(stage, sheet, metas).All();
  EXPECT_EQ(Unit(1).HP(), 31);
  EXPECT_EQ(Unit(2).HP(), 22);
  EXPECT_EQ(Block(1007).HP(), 100);
}

// Unit 7's HP is a text, so reading its row would already throw in the constructor. The ids stay
// in the result with no rows, and UnitRow answers null for them.
TEST_F(LevelApplicationTest, UnitsOutsideTheRegistryAreSkippedUnread) {
  LevelSheetMetas read(sheet);
  for (int id : {AbsUnitMeta::ID_YETI, AbsUnitMeta::ID_GOBLIN}) {
    ASSERT_TRUE(read.Unit().contains(id));
    EXPECT_TRUE(read.Unit().at(id).empty());
    EXPECT_EQ(read.UnitRow(id, 1), nullptr);
  }
  EXPECT_EQ(typeid(*read.UnitRow(1, 1)), typeid(BarbarianMeta));
}

// Unknown blocks are treated more strictly than unknown units: one such id rejects the sheet. HP
// 30 is the barbarian's construction value; the level 1 row would have made it 31.
TEST_F(LevelApplicationTest, UnknownBlockIdFailsTheWholeReadingAndChangesNothing) {
  LevelSheetEntity withUnknown = SheetFrom(WithBlock(R"("12": {"1": {"HP": 5}})"));
  StageLevelEntity stage;
  try {
    MetaUpdatator(stage, withUnknown, metas).All();
    FAIL() << "expected an exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "level sheet has rows for unknown block ID 12");
  }
  EXPECT_EQ(Unit(1).HP(), 30);
  EXPECT_EQ(metas.CrystalMeta.Level, 0);
}

TEST_F(LevelApplicationTest, RecordLevelWithoutARequiredRowFailsNamingIt) {
  struct Case {
    // Pointer to member, so one loop can set a different facility level in each case.
    int LevelEntity::*level;
    std::string message;
  };
  const Case cases[] = {
      {&LevelEntity::Crystal, "level sheet has no Crystal row for level 5"},
      {&LevelEntity::BuildingMaterials, "level sheet has no BuildingMaterials row for level 5"},
      {&LevelEntity::UnitProduction, "level sheet has no UnitProduction row for level 5"},
  };
  for (const Case& c : cases) {
    LevelEntity record;
    // Member access binds tighter than .*, so this reads as record.*(c.level). The sheet's rows
    // end at level 2 for the crystal and level 1 for the other two, so 5 is missing for each.
    record.*c.level = 5;
    try {
      MetaUpdatator(record, sheet, metas).All();
      ADD_FAILURE() << c.message;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    // A default record raises the barbarian to level 1, as the packaged sheet test shows, so 0
    // means the missing row was found before units were applied.
    EXPECT_EQ(Unit(1).Level(), 0) << "nothing applied";
  }
}

// The path in the message runs section, id, level, field, and stops at the row when the row itself
// is not an object. The ids used are absent from the block section of kSheet, so no key is
// doubled.
TEST_F(LevelApplicationTest, ValueOfTheWrongTypeIsNamedWithItsPath) {
  struct Case {
    std::string blockEntry;
    std::string message;
  };
  const Case cases[] = {
      {R"("4": {"2": {"HP": "abc"}})", "Block.4.2.HP: expected a 32-bit integer, got \"abc\""},
      {R"("1002": {"1": {"WeaponBlockMeta": {"WeaponRangeShape": 7}}})",
       "Block.1002.1.WeaponBlockMeta.WeaponRangeShape: no weapon range shape 7"},
      {R"("1003": {"1": {"WeaponBlockMeta": null}})",
       "Block.1003.1.WeaponBlockMeta: expected an object, got null"},
      {R"("5": {"1": 3})", "Block.5.1: expected an object, got 3"},
  };
  for (const Case& c : cases) {
    LevelSheetEntity bad = SheetFrom(WithBlock(c.blockEntry));
    try {
      // Constructing the reader is enough: it reads the rows at once, with no record involved.
      LevelSheetMetas read(bad);
      ADD_FAILURE() << c.message;
    } catch (const JsonTypeError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST_F(LevelApplicationTest, PackagedSheetRaisesTheNewPlayerAndEveryStageEnemy) {
  const LevelSheetEntity packaged = *LevelSheetRepo().Load();
  MetaUpdatator(LevelEntity(), packaged, metas).All();
  EXPECT_EQ(metas.CrystalMeta.Level, 1);
  EXPECT_EQ(Unit(AbsUnitMeta::ID_BARBARIAN).Level(), 1);
  EXPECT_EQ(Block(AbsBlockMeta::ID_CANNON).Level(), 1);

  const StageSettingSO stages = StageSettingSO::Load();
  // With an empty list the loops below would check nothing and still pass, so the test stops here.
  ASSERT_FALSE(stages.MaxStageSettingList.empty());
  for (const MaxStageSetting& setting : stages.MaxStageSettingList) {
    for (int wave = 1; wave <= setting.MaxWave; ++wave) {
      SCOPED_TRACE(std::to_string(setting.Level) + "_" + std::to_string(wave));
      // New metas for each wave. With shared ones, levels left by an earlier wave could hide a
      // unit that this wave fails to raise.
      MetaDto enemy;
      MetaUpdatator(StageLevelRepo(setting.Level, wave).LoadRecord(), packaged, enemy).All();
      for (const auto& unit : enemy.UnitMetaUtil.All())
        EXPECT_GE(unit->Level(), 1) << unit->ID();
    }
  }
}

}  // namespace
