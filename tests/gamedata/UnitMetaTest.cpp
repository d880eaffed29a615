/*
 * Pins the construction values of each unit kind and of the bullet and catapult parts it owns,
 * using one table row per kind. The remaining tests change a meta and check what moves with it: a
 * level row touches only level values, derived powers are recomputed, and a new meta of the same
 * kind ignores changes made to its source. A refused null part must leave the old one in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "gamedata/units/UnitMetas.h"

namespace {

using Type = AbsCatapultMeta::Type;

// Gives every kind a plain function with one signature, so its address fits the std::function in
// the table, and the result is already converted to the base pointer.
template <class Kind>
std::unique_ptr<AbsUnitMeta> Make() {
  return std::make_unique<Kind>();
}

// One row of expected values. Rows are filled by position, so adding or moving a field means
// changing all rows in the same way; neighbouring numbers would otherwise swap without a compile
// error.
struct KindCase {
  // A factory rather than an instance, so the shared table holds no meta that a test could change.
  std::function<std::unique_ptr<AbsUnitMeta>()> make;
  int id;
  int sortId;
  std::string name;
  std::string desc;
  // Last segment of both the prefab path and the icon path; it also labels failures for the row.
  std::string prefab;
  int hp;
  int attackPower;
  float speed;
  float attackRange;
  float ctpScale;
  int bulletHp;
  int bulletPower;
  bool piercing;
  BulletType bulletType;
  float inBulletScale;
  float interval;
  Type catapultType;
};

// The table is a local static, built on the first call and shared afterwards.
const std::vector<KindCase>& Kinds() {
  static const std::vector<KindCase> kinds{
      {Make<BarbarianMeta>, 1, 1, "name_barbarian", "desc_barbarian", "Barb", 30, 15, 0.4f, 0.1f, 1,
       50, 25, false, BulletType::Default, 0.8f, 2, Type::Default},
      {Make<CannonMeta>, 2, 2, "name_cannon", "desc_cannon", "Cannon", 20, 8, 0.35f, 4, 1, 50, 15,
       false, BulletType::Default, 0.8f, 3, Type::Default},
      {Make<GiantMeta>, 3, 3, "name_giant", "desc_giant", "Giant", 210, 12, 0.28f, 0.1f, 1, 50, 50,
       true, BulletType::Thorn, 0.8f, 4, Type::Default},
      {Make<HealerMeta>, 4, 4, "name_healer", "desc_healer", "Healer", 50, 50, 0.38f, 2.5f, 1, 50,
       1, false, BulletType::Default, 0.8f, 3, Type::Default},
      {Make<BlockerMeta>, 5, 60, "name_blocker", "desc_blocker", "Blocker", 130, 5, 0.34f, 0.1f, 1,
       50, 1, false, BulletType::Default, 0.8f, 3, Type::Default},
      {Make<KnightMeta>, 6, 70, "name_knight", "desc_knight", "Knight", 430, 5, 3, 1.1f, 0.65f, 50,
       1, false, BulletType::Default, 0.5f, 3, Type::Default},
      {Make<YetiMeta>, 7, 80, "イエティ", "敵を吹っ飛ばす。", "Yeti", 320, 10, 0.25f, 0.1f, 1, 50,
       1, false, BulletType::Default, 0.8f, 3, Type::Default},
      {Make<HeraclesMeta>, 8, 90, "ヘラクレス", "強靭な肉体。", "Heracles", 430, 20, 1.1f, 0.1f, 1,
       50, 1, false, BulletType::Default, 0.8f, 2, Type::Default},
      {Make<NinjaMeta>, 9, 5, "name_ninja", "desc_ninja", "Ninja", 70, 20, 0.45f, 1, 1, 50, 20,
       false, BulletType::Default, 0.8f, 3, Type::Default},
      {Make<GoblinMeta>, 10, 100, "ゴブリン", "金目のものを盗む。", "Goblin", 20, 25, 2.4f, 0.1f, 1,
       50, 1, false, BulletType::Default, 0.8f, 4, Type::Goblin},
      {Make<BomberMeta>, 11, 6, "name_bomber", "desc_bomber", "Bomber", 25, 180, 1.2f, 0.1f, 1, 1,
       0, false, BulletType::Default, 0.8f, 2, Type::Default},
  };
  return kinds;
}

TEST(UnitMetaTest, EveryKindIsConstructedWithItsValuesAndParts) {
  for (const KindCase& k : Kinds()) {
    SCOPED_TRACE(k.prefab);
    auto meta = k.make();
    EXPECT_EQ(meta->ID(), k.id);
    EXPECT_EQ(meta->SortID(), k.sortId);
    EXPECT_EQ(meta->Name(), k.name);
    EXPECT_EQ(meta->Desc(), k.desc);
    EXPECT_EQ(meta->PrefabPath(), "Prefabs/Units/" + k.prefab);
    EXPECT_EQ(meta->IconPath(), "UnitIcons/" + k.prefab);
    EXPECT_EQ(meta->SoulPrefabPath(), "Prefabs/Units/Soul");
    EXPECT_EQ(meta->HP(), k.hp);
    EXPECT_EQ(meta->AttackPower(), k.attackPower);
    EXPECT_FLOAT_EQ(meta->Speed(), k.speed);
    EXPECT_FLOAT_EQ(meta->AttackRange(), k.attackRange);
    EXPECT_FLOAT_EQ(meta->CtpUnitScaleCOEF(), k.ctpScale);
    // From here to the cost checks the values are the same for every kind, so they are literals
    // and not table columns.
    EXPECT_FLOAT_EQ(meta->Force(), 10);
    EXPECT_EQ(meta->Level(), 0);
    EXPECT_EQ(meta->Cost(), 0);
    EXPECT_EQ(meta->UpgradeCost(), 0);

    const BaseBulletMeta& bullet = meta->BulletMeta();
    EXPECT_EQ(bullet.HP(), k.bulletHp);
    EXPECT_EQ(bullet.Power(), k.bulletPower);
    EXPECT_EQ(bullet.IsPiercing(), k.piercing);
    EXPECT_EQ(bullet.BulletType(), k.bulletType);
    EXPECT_FLOAT_EQ(bullet.UnitBulletInScaleCOEF(), k.inBulletScale);
    EXPECT_FLOAT_EQ(bullet.LifeTime(), 1.8f);
    EXPECT_FLOAT_EQ(bullet.LifeTimeForFly(), 0.25f);
    EXPECT_FLOAT_EQ(bullet.SpeedMagnitudeForAttack(), 7);
    EXPECT_EQ(bullet.PrefabPath(), "Prefabs/Bullet");

    const AbsCatapultMeta& catapult = meta->CatapultMeta();
    EXPECT_EQ(catapult.HP(), 500);
    EXPECT_EQ(catapult.Power(), 1000);
    EXPECT_FLOAT_EQ(catapult.Interval(), k.interval);
    EXPECT_EQ(catapult.type(), k.catapultType);
    EXPECT_EQ(catapult.PrefabPath(), "Prefabs/Catapult");
  }
}

TEST(UnitMetaTest, KindsWithExtraValuesHoldThem) {
  // These getters belong to the concrete classes, so the metas are created directly instead of
  // through the base pointer in the table.
  KnightMeta knight;
  EXPECT_FLOAT_EQ(knight.SpeedForBack(), 0.2f);
  EXPECT_FLOAT_EQ(knight.GatotsuRange(), 1.5f);
  // Attacks on a crystal use their own figure, 20, far below the bomber's general attack power of
  // 180.
  EXPECT_EQ(BomberMeta().AttackPowerToCrystal(), 20);
  EXPECT_FLOAT_EQ(YetiMeta().ShockWaveAttackRange(), 1.5f);
  EXPECT_EQ(GiantMeta().AttackPowerForWeaponCoefficient(), 5);
}

// Healer reaches 2.5 and shows 1.25; Knight reaches 1.1 and shows 0.55. Barbarian and Bomber have
// the default reach of 0.1 and show 0, not 0.05.
TEST(UnitMetaTest, AttackRangeForDisplayIsHalfTheReachAndZeroForTheDefault) {
  struct Case {
    std::unique_ptr<AbsUnitMeta> meta;
    float shown;
  };
  Case cases[] = {{Make<BarbarianMeta>(), 0},  {Make<BomberMeta>(), 0},
                  {Make<HealerMeta>(), 1.25f}, {Make<CannonMeta>(), 2},
                  {Make<KnightMeta>(), 0.55f}, {Make<NinjaMeta>(), 0.5f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(c.meta->AttackRangeForDisplay(), c.shown) << c.meta->ID();
}

// The row is a second knight used only as a container for level values. Level, costs, HP, attack
// power and bullet power must cross over; the other values checked at the end must stay as
// constructed.
TEST(UnitMetaTest, LevelRowSetsOnlyTheLevelValues) {
  KnightMeta knight;
  KnightMeta row;
  row.SetLevel(3);
  row.SetCost(7);
  row.SetUpgradeCost(900);
  row.SetHP(600);
  row.SetAttackPower(9);
  // A row's carrier is a plain carrier: only its power may reach the meta.
  row.SetBulletMeta(std::make_unique<BaseBulletMeta>());
  row.BulletMeta().SetPower(4);

  knight.CopyLevelValuesFrom(row);

  EXPECT_EQ(knight.Level(), 3);
  EXPECT_EQ(knight.Cost(), 7);
  EXPECT_EQ(knight.UpgradeCost(), 900);
  EXPECT_EQ(knight.HP(), 600);
  EXPECT_EQ(knight.AttackPower(), 9);
  EXPECT_EQ(knight.BulletMeta().Power(), 4);
  // Still the knight's own 50 HP and 0.5 scale: the row's carrier gives up its power but does not
  // replace the knight's carrier.
  EXPECT_EQ(knight.BulletMeta().HP(), 50);
  EXPECT_FLOAT_EQ(knight.BulletMeta().UnitBulletInScaleCOEF(), 0.5f);
  EXPECT_FLOAT_EQ(knight.Speed(), 3);
  EXPECT_FLOAT_EQ(knight.AttackRange(), 1.1f);
  EXPECT_FLOAT_EQ(knight.CtpUnitScaleCOEF(), 0.65f);
  EXPECT_FLOAT_EQ(knight.CatapultMeta().Interval(), 3);
}

// Weapon power is attack power times the coefficient 5, worked out when asked for: 12 * 5 = 60 at
// construction and 20 * 5 = 100 after the raise. A value cached at construction would remain 60.
TEST(UnitMetaTest, GiantWeaponPowerFollowsARaisedAttackPower) {
  GiantMeta giant;
  EXPECT_EQ(giant.AttackPowerForWeapon(), 60);
  giant.SetAttackPower(20);
  EXPECT_EQ(giant.AttackPowerForWeapon(), 100);
}

TEST(UnitMetaTest, NewOfSameKindIsTheSameClassWithConstructionValues) {
  NinjaMeta ninja;
  ninja.SetHP(999);
  ninja.SetLevel(4);
  auto fresh = ninja.NewOfSameKind();
  // The result comes back as a base pointer, so typeid on the dereferenced object is what reveals
  // the concrete class.
  EXPECT_EQ(typeid(*fresh), typeid(NinjaMeta));
  // Neither the 999 HP nor level 4 carries over, because the new object is constructed and not
  // copied.
  EXPECT_EQ(fresh->HP(), 70);
  EXPECT_EQ(fresh->Level(), 0);
}

TEST(UnitMetaTest, NullCarrierIsRefusedNamingTheKind) {
  CannonMeta cannon;
  try {
    cannon.SetBulletMeta(nullptr);
    FAIL() << "expected an exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "null BulletMeta for unit ID 2");
  }
  // The check comes before the replacement, so after the exception the cannon still owns its
  // original carrier with power 15.
  EXPECT_EQ(cannon.BulletMeta().Power(), 15);
}

}  // namespace
