/*
 * Pins down the block kinds of the game data against one expectation table, kBlocks, which the
 * four tests walk or are derived from. Compile-time checks come first and fix which values can be
 * set at all. The tests then build each kind, directly through Make or through CreateBlockMeta,
 * and compare construction values, factory order, refusal of unknown ids and the copying of level
 * rows. The metas are built anew inside the loops, so no test depends on another or on test order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "gamedata/blocks/BlockMetaFactory.h"
#include "gamedata/blocks/IWeaponBlockMeta.h"
#include "gamedata/blocks/OrdinaryBlockMetas.h"
#include "gamedata/blocks/WeaponBlockMetas.h"

namespace {

// One row of expectations for a freshly built block kind, before any level is applied. The
// initializers below are positional, so a field added or moved here must be added or moved in each
// row too.
struct BlockCase {
  // A function rather than a ready object: std::vector copies its initializer-list elements, which
  // a unique_ptr member would forbid, and each test needs an unchanged instance of its own.
  std::unique_ptr<AbsBlockMeta> (*make)();
  // Ids run 3 to 11 for ordinary blocks and 1001 to 1008 for weapons. The factory test compares
  // this column with BlockMetaIds in order, so a new row belongs at its ascending place.
  int id;
  int hp;
  const char* name;
  const char* desc;
  const char* path;
  // Differs from path only for the cannon, bowgun and rocket launcher. Mud uses its for_craft
  // image in both columns.
  const char* pathForCraft;
  const char* prefabPath;
  // 15 for each kind except the hedgehog, which has 777.
  int attackPowerAgainstBullet;
  float damageRate;
  const char* bulletHitSoundName;
};

// Gives each kind a function of the same signature, so that its address fits BlockCase::make. The
// result is destroyed through the base pointer, which requires a virtual destructor in
// AbsBlockMeta.
template <class Kind>
std::unique_ptr<AbsBlockMeta> Make() {
  return std::make_unique<Kind>();
}

// Every kind, in registry order.
const std::vector<BlockCase> kBlocks = {
    {&Make<SandBlockMeta>, 3, 10, "name_sand", "desc_sand", "BlockTextures/sand.png",
     "BlockTextures/sand.png", "Prefabs/Block", 15, 1.0f, ""},
    {&Make<WoodBlockMeta>, 4, 36, "name_wood", "desc_wood", "BlockTextures/wood.png",
     "BlockTextures/wood.png", "Prefabs/Block", 15, 1.0f, ""},
    {&Make<BrickBlockMeta>, 5, 70, "name_brick", "desc_brick", "BlockTextures/brick.png",
     "BlockTextures/brick.png", "Prefabs/Block", 15, 1.0f, ""},
    {&Make<CopperBlockMeta>, 6, 119, "name_copper", "desc_copper", "BlockTextures/copper.png",
     "BlockTextures/copper.png", "Prefabs/Block", 15, 1.0f, ""},
    {&Make<RockBlockMeta>, 7, 180, "name_rock", "desc_rock", "BlockTextures/rock.png",
     "BlockTextures/rock.png", "Prefabs/Block", 15, 1.0f, ""},
    {&Make<IronBlockMeta>, 8, 253, "name_iron", "desc_iron", "BlockTextures/iron.png",
     "BlockTextures/iron.png", "Prefabs/Block", 15, 1.0f, ""},
    {&Make<SapphireBlockMeta>, 9, 351, "name_sapphire", "desc_sapphire",
     "BlockTextures/sapphire.png", "BlockTextures/sapphire.png", "Prefabs/Block", 15, 1.0f, ""},
    {&Make<DiamondBlockMeta>, 10, 465, "name_diamond", "desc_diamond", "BlockTextures/diamond.png",
     "BlockTextures/diamond.png", "Prefabs/Block", 15, 1.0f, ""},
    // The gel takes its hit points and damage rate from the level sheet alone.
    {&Make<GelBlockMeta>, 11, 0, "name_gel", "desc_gel", "BlockTextures/gel.png",
     "BlockTextures/gel.png", "Prefabs/Block", 15, 0.0f, "hitGel"},
    {&Make<CannonBlockMeta>, 1001, 200, "name_cannon_weapon", "desc_cannon_weapon",
     "BlockTextures/weapons/cannon_base.png", "BlockTextures/weapons/cannon_for_craft.png",
     "Prefabs/Weapons/Cannon", 15, 1.0f, ""},
    {&Make<BowgunBlockMeta>, 1002, 180, "name_bowgun", "desc_bowgun",
     "BlockTextures/weapons/bowgun_base.png", "BlockTextures/weapons/bowgun_for_craft.png",
     "Prefabs/Weapons/Bowgun", 15, 1.0f, ""},
    {&Make<HedgehogBlockMeta>, 1003, 40, "name_hedgehog", "desc_hedgehog",
     "BlockTextures/weapons/hedgehog.png", "BlockTextures/weapons/hedgehog.png",
     "Prefabs/Weapons/Hedgehog", 777, 1.0f, ""},
    {&Make<IronTrapBlockMeta>, 1004, 60, "name_iron_trap", "desc_iron_trap",
     "BlockTextures/weapons/iron_trap.png", "BlockTextures/weapons/iron_trap.png",
     "Prefabs/Weapons/IronTrap", 15, 1.0f, ""},
    {&Make<RocketLauncherBlockMeta>, 1005, 130, "name_rocket_launcher", "desc_rocket_launcher",
     "BlockTextures/weapons/rocket_launcher_base.png",
     "BlockTextures/weapons/rocket_launcher_for_craft.png", "Prefabs/Weapons/RocketLauncher", 15,
     1.0f, ""},
    {&Make<MudBlockMeta>, 1006, 60, "name_mud", "desc_mud",
     "BlockTextures/weapons/mud_for_craft.png", "BlockTextures/weapons/mud_for_craft.png",
     "Prefabs/Weapons/Mud", 15, 1.0f, ""},
    {&Make<PoisonBlockMeta>, 1007, 60, "name_poison", "desc_poison",
     "BlockTextures/weapons/poison.png", "BlockTextures/weapons/poison.png",
     "Prefabs/Weapons/Poison", 15, 1.0f, ""},
    {&Make<MagnetBlockMeta>, 1008, 50, "name_magnet", "desc_magnet",
     "BlockTextures/weapons/magnet.png", "BlockTextures/weapons/magnet.png",
     "Prefabs/Weapons/Magnet", 15, 1.0f, ""},
};

// Only the level-dependent values, the template and the weapon part have setters.
#define SETTER_CONCEPT(Name)                  \
  template <class T>                          \
  concept CanSet##Name = requires(T & meta) { \
    meta.Set##Name({});                       \
  };
// Each concept asks whether calling the setter with {} compiles; the call is never executed. It
// has to be a template, because a missing member then makes the concept false, whereas a
// non-dependent expression would be a hard error.
SETTER_CONCEPT(Level)
SETTER_CONCEPT(HP)
SETTER_CONCEPT(Cost)
SETTER_CONCEPT(UpgradeCost)
SETTER_CONCEPT(DamageRate)
SETTER_CONCEPT(PrefabPath)
SETTER_CONCEPT(WeaponBlockMeta)
SETTER_CONCEPT(ID)
SETTER_CONCEPT(Name)
SETTER_CONCEPT(Desc)
SETTER_CONCEPT(AttackPowerAgainstBullet)
SETTER_CONCEPT(BulletHitSoundName)
SETTER_CONCEPT(FileName)
SETTER_CONCEPT(FileNameForCraft)
SETTER_CONCEPT(Path)
SETTER_CONCEPT(PathForCraft)
#undef SETTER_CONCEPT

static_assert(CanSetLevel<AbsBlockMeta> && CanSetHP<AbsBlockMeta> && CanSetCost<AbsBlockMeta> &&
              CanSetUpgradeCost<AbsBlockMeta> && CanSetDamageRate<AbsBlockMeta> &&
              CanSetPrefabPath<AbsBlockMeta> && CanSetWeaponBlockMeta<IWeaponBlockMeta>);
// Adding one of these setters to AbsBlockMeta stops the build here, before any test runs.
// SetWeaponBlockMeta is asked of IWeaponBlockMeta above, not of the common base.
static_assert(!CanSetID<AbsBlockMeta> && !CanSetName<AbsBlockMeta> && !CanSetDesc<AbsBlockMeta> &&
              !CanSetAttackPowerAgainstBullet<AbsBlockMeta> &&
              !CanSetBulletHitSoundName<AbsBlockMeta> && !CanSetFileName<AbsBlockMeta> &&
              !CanSetFileNameForCraft<AbsBlockMeta> && !CanSetPath<AbsBlockMeta> &&
              !CanSetPathForCraft<AbsBlockMeta>);
static_assert(std::is_abstract_v<AbsBlockMeta>);

// Splits the table by id: the gel's 11 gives false, the cannon's 1001 gives true, and 1000 itself
// would still be false.
bool IsWeaponId(int id) {
  return id > 1000;
}

}  // namespace

// The level, cost and upgrade cost have no column in the table because they start at 0 for each
// kind.
TEST(BlockMetaTest, EveryKindHasItsConstructionValues) {
  for (const BlockCase& c : kBlocks) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<AbsBlockMeta> meta = c.make();
    EXPECT_EQ(meta->ID(), c.id);
    EXPECT_EQ(meta->HP(), c.hp);
    EXPECT_EQ(meta->Name(), c.name);
    EXPECT_EQ(meta->Desc(), c.desc);
    EXPECT_EQ(meta->Path(), c.path);
    EXPECT_EQ(meta->PathForCraft(), c.pathForCraft);
    EXPECT_EQ(meta->PrefabPath(), c.prefabPath);
    EXPECT_EQ(meta->AttackPowerAgainstBullet(), c.attackPowerAgainstBullet);
    EXPECT_FLOAT_EQ(meta->DamageRate(), c.damageRate);
    EXPECT_EQ(meta->BulletHitSoundName(), c.bulletHitSoundName);
    // Only the level application sets these.
    EXPECT_EQ(meta->Level(), 0);
    EXPECT_EQ(meta->Cost(), 0);
    EXPECT_EQ(meta->UpgradeCost(), 0);
    // The cast gives null when the object does not also implement IWeaponBlockMeta. Comparing two
    // booleans checks both directions: sand must not be a weapon and the cannon must be one.
    EXPECT_EQ(dynamic_cast<const IWeaponBlockMeta*>(meta.get()) != nullptr, IsWeaponId(c.id));
  }
}

TEST(BlockMetaTest, FactoryMakesEveryKindByIdInAscendingOrder) {
  std::vector<int> expectedIds;
  for (const BlockCase& c : kBlocks)
    expectedIds.push_back(c.id);
  // Copied into a vector so that the comparison covers order and length: a missing, extra, doubled
  // or misplaced id fails.
  const auto ids = BlockMetaIds();
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), expectedIds);

  for (const BlockCase& c : kBlocks) {
    const std::unique_ptr<AbsBlockMeta> expected = c.make();
    const std::unique_ptr<AbsBlockMeta> made = CreateBlockMeta(c.id);
    // typeid of the dereferenced pointer gives the dynamic type, since AbsBlockMeta is
    // polymorphic. A factory entry wired to the wrong class is therefore caught even if its values
    // happen to match.
    EXPECT_EQ(typeid(*made), typeid(*expected)) << c.id;
    // A level row is read into a fresh meta of the same kind.
    const std::unique_ptr<AbsBlockMeta> row = made->NewOfSameKind();
    EXPECT_EQ(typeid(*row), typeid(*expected)) << c.id;
    // Both objects are alive here, so different addresses prove that a second object was made.
    EXPECT_NE(row.get(), made.get());
  }
}

TEST(BlockMetaTest, FactoryRefusesAnUnknownIdNamingIt) {
  // The ids sit on the edges of the two ranges: 2 and 12 around 3 to 11, 1000 and 1009 around 1001
  // to 1008. For -3 the sign must appear in the message too.
  for (int id : {0, 1, 2, 12, 1000, 1009, -3}) {
    try {
      CreateBlockMeta(id);
      // Records the failure and goes on, so the remaining ids are still tried.
      ADD_FAILURE() << "no error for id " << id;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(std::to_string(id)), std::string::npos)
          << error.what();
    }
  }
}

TEST(BlockMetaTest, LevelRowChangesOnlyTheLevelValues) {
  for (const BlockCase& c : kBlocks) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<AbsBlockMeta> meta = c.make();
    const std::unique_ptr<AbsBlockMeta> row = meta->NewOfSameKind();
    // None of these values equals a construction value in the table, so each expectation below can
    // hold only if the value was really copied.
    row->SetLevel(4);
    row->SetHP(777);
    row->SetCost(12);
    row->SetUpgradeCost(3400);
    row->SetDamageRate(0.5f);
    // The row's path is changed on purpose: with equal paths, the later check could not tell
    // whether the copy had left it alone.
    row->SetPrefabPath("Prefabs/Other");
    meta->CopyLevelValuesFrom(*row);

    EXPECT_EQ(meta->Level(), 4);
    EXPECT_EQ(meta->HP(), 777);
    EXPECT_EQ(meta->Cost(), 12);
    EXPECT_EQ(meta->UpgradeCost(), 3400);
    EXPECT_FLOAT_EQ(meta->DamageRate(), 0.5f);
    // Text values are never taken from a row.
    EXPECT_EQ(meta->PrefabPath(), c.prefabPath);
    EXPECT_EQ(meta->Path(), c.path);
    EXPECT_EQ(meta->Name(), c.name);
  }
}
