/*
 * Checks the weapon part that each weapon block meta owns. Compile-time assertions fix which
 * values may be set at all, and a table of expected values drives the construction and level-row
 * tests. Applying a row must alter the existing part in place, because pieces keep referring to
 * it. The last tests cover the range shown for upgrades, which depends on the shape, and the
 * refusal to drop a part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "gamedata/blocks/BlockMetaFactory.h"
#include "gamedata/blocks/WeaponBlockMetas.h"

using engine::Vector2;

namespace {

// Only the level-dependent values of a part have setters.
#define SETTER_CONCEPT(Name)                  \
  template <class T>                          \
  concept CanSet##Name = requires(T & part) { \
    part.Set##Name({});                       \
  };
// Each use defines a concept that is true when the type has a callable setter of that name. The
// empty braces let the argument initialise whatever type the setter takes.
SETTER_CONCEPT(AttackPower)
SETTER_CONCEPT(WeaponRangeShape)
SETTER_CONCEPT(Radius)
SETTER_CONCEPT(Offset)
SETTER_CONCEPT(Size)
SETTER_CONCEPT(RangeForDisplay)
SETTER_CONCEPT(SlowRatio)
SETTER_CONCEPT(SlowSpan)
#undef SETTER_CONCEPT

static_assert(CanSetAttackPower<BaseWeaponBlockMeta> &&
              CanSetWeaponRangeShape<BaseWeaponBlockMeta>);
// A missing setter makes the concept false instead of breaking the build, so these lines stop
// compiling as soon as one of the fixed values becomes settable.
static_assert(!CanSetRadius<BaseWeaponBlockMeta> && !CanSetOffset<BaseWeaponBlockMeta> &&
              !CanSetSize<BaseWeaponBlockMeta> && !CanSetRangeForDisplay<BaseWeaponBlockMeta>);
static_assert(!CanSetSlowRatio<MudWeaponBlockMeta> && !CanSetSlowSpan<MudWeaponBlockMeta>);

// The shapes' numbers as stored in a level row.
static_assert(static_cast<int>(WeaponRangeShape::Circle) == 0);
// Renumbering the enumerators would change the meaning of rows already stored, hence the check on
// the numbers themselves.
static_assert(static_cast<int>(WeaponRangeShape::Box) == 1);

struct WeaponCase {
  int id;
  // A reference, because type_info cannot be copied; the object that typeid yields lasts until the
  // program ends.
  const std::type_info& partType;
  int attackPower;
  WeaponRangeShape shape;
  float radius;
  Vector2 offset;
  Vector2 size;
  float rangeForDisplay;
  // What the upgrade screen shows.
  float rangeForUpgrade;
};

// Circles show their radius in both range columns. For the two boxes the upgrade range is the
// height: 2.12 for 1007, where the display range is the same, but 0.64 for 1008, whose display
// range is its width of 2.6.
const std::vector<WeaponCase> kWeapons = {
    {1001, typeid(CannonWeaponBlockMeta), 20, WeaponRangeShape::Circle, 3.0f, {}, {}, 3.0f, 3.0f},
    {1002, typeid(BowgunWeaponBlockMeta), 10, WeaponRangeShape::Circle, 4.5f, {}, {}, 4.5f, 4.5f},
    {1003,
     typeid(HedgehogWeaponBlockMeta),
     5,
     WeaponRangeShape::Circle,
     0.47f,
     {},
     {},
     0.47f,
     0.47f},
    {1004, typeid(IronTrapWeaponBlockMeta), 50, WeaponRangeShape::Circle, 0.0f, {}, {}, 0.0f, 0.0f},
    {1005,
     typeid(RocketLauncherWeaponBlockMeta),
     20,
     WeaponRangeShape::Circle,
     5.5f,
     {},
     {},
     5.5f,
     5.5f},
    {1006, typeid(MudWeaponBlockMeta), 0, WeaponRangeShape::Circle, 2.5f, {}, {}, 2.5f, 2.5f},
    {1007,
     typeid(PoisonWeaponBlockMeta),
     0,
     WeaponRangeShape::Box,
     0.0f,
     {0.0f, 1.13f},
     {1.0f, 2.12f},
     2.12f,
     2.12f},
    {1008,
     typeid(MagnetWeaponBlockMeta),
     0,
     WeaponRangeShape::Box,
     0.0f,
     {1.62f, 0.0f},
     {2.6f, 0.64f},
     2.6f,
     0.64f},
};

// Casting to a reference throws std::bad_cast when the block is no weapon, so a wrong ID fails at
// once and not through a null pointer later.
IWeaponBlockMeta& AsWeapon(AbsBlockMeta& meta) {
  return dynamic_cast<IWeaponBlockMeta&>(meta);
}

void ExpectVector(Vector2 actual, Vector2 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
}

}  // namespace

TEST(WeaponBlockMetaTest, EveryWeaponKindOwnsItsPartWithItsConstructionValues) {
  for (const WeaponCase& c : kWeapons) {
    SCOPED_TRACE(c.id);
    const std::unique_ptr<AbsBlockMeta> meta = CreateBlockMeta(c.id);
    const BaseWeaponBlockMeta& part = AsWeapon(*meta).WeaponBlockMeta();
    // Applied to a reference to a polymorphic object, typeid gives the dynamic type, so a plain
    // base part would not pass here.
    EXPECT_EQ(typeid(part), c.partType);
    EXPECT_EQ(part.AttackPower(), c.attackPower);
    EXPECT_EQ(part.WeaponRangeShape(), c.shape);
    EXPECT_FLOAT_EQ(part.Radius(), c.radius);
    ExpectVector(part.Offset(), c.offset);
    ExpectVector(part.Size(), c.size);
    EXPECT_FLOAT_EQ(part.RangeForDisplay(), c.rangeForDisplay);
    EXPECT_FLOAT_EQ(part.RangeForUpgrade(), c.rangeForUpgrade);
  }
}

TEST(WeaponBlockMetaTest, MudBallsSlowForAFixedRatioAndSpan) {
  MudBlockMeta mud;
  // The slow values exist only on the mud part, so the base reference has to be cast down first.
  const auto& part = dynamic_cast<const MudWeaponBlockMeta&>(mud.WeaponBlockMeta());
  EXPECT_FLOAT_EQ(part.SlowRatio(), 0.4f);
  EXPECT_FLOAT_EQ(part.SlowSpan(), 1.5f);
}

TEST(WeaponBlockMetaTest, PlainPartStartsAtZeroWithACircle) {
  const BaseWeaponBlockMeta part;
  EXPECT_EQ(part.AttackPower(), 0);
  EXPECT_EQ(part.WeaponRangeShape(), WeaponRangeShape::Circle);
  EXPECT_FLOAT_EQ(part.Radius(), 0.0f);
  ExpectVector(part.Offset(), {});
  ExpectVector(part.Size(), {});
  EXPECT_FLOAT_EQ(part.RangeForDisplay(), 0.0f);
  EXPECT_FLOAT_EQ(part.RangeForUpgrade(), 0.0f);
}

// A level row is read with a plain part, so its fixed values are zero: none of them may reach
// the meta, and the meta keeps the part its pieces refer to.
TEST(WeaponBlockMetaTest, LevelRowChangesOnlyTheLevelValuesOfThePartInPlace) {
  for (const WeaponCase& c : kWeapons) {
    SCOPED_TRACE(c.id);
    const std::unique_ptr<AbsBlockMeta> meta = CreateBlockMeta(c.id);
    const BaseWeaponBlockMeta* partBefore = &AsWeapon(*meta).WeaponBlockMeta();

    // The row must be of the same kind as its target, then gets a plain part in place of its own,
    // the way a stored row is read.
    const std::unique_ptr<AbsBlockMeta> row = meta->NewOfSameKind();
    auto plainPart = std::make_unique<BaseWeaponBlockMeta>();
    plainPart->SetAttackPower(33);
    AsWeapon(*row).SetWeaponBlockMeta(std::move(plainPart));
    meta->CopyLevelValuesFrom(*row);

    const BaseWeaponBlockMeta& part = AsWeapon(*meta).WeaponBlockMeta();
    // The same address before and after shows the part was modified and not swapped; a swap would
    // leave earlier references dangling.
    EXPECT_EQ(&part, partBefore);
    EXPECT_EQ(typeid(part), c.partType);
    EXPECT_EQ(part.AttackPower(), 33);
    // Shape is a level value, so the boxes 1007 and 1008 turn into circles here, taking the plain
    // part's default.
    EXPECT_EQ(part.WeaponRangeShape(), WeaponRangeShape::Circle);
    EXPECT_FLOAT_EQ(part.Radius(), c.radius);
    ExpectVector(part.Offset(), c.offset);
    ExpectVector(part.Size(), c.size);
    EXPECT_FLOAT_EQ(part.RangeForDisplay(), c.rangeForDisplay);
  }
}

// As a box the magnet shows its height, 0.64. As a circle it shows its display range, 2.6, and not
// its radius, which is 0.
TEST(WeaponBlockMetaTest, UpgradeRangeFollowsTheLevelledShape) {
  MagnetBlockMeta magnet;
  BaseWeaponBlockMeta& part = magnet.WeaponBlockMeta();
  EXPECT_FLOAT_EQ(part.RangeForUpgrade(), 0.64f);
  part.SetWeaponRangeShape(WeaponRangeShape::Circle);
  EXPECT_FLOAT_EQ(part.RangeForUpgrade(), 2.6f);

  CannonBlockMeta cannon;
  cannon.WeaponBlockMeta().SetWeaponRangeShape(WeaponRangeShape::Box);
  // The cannon has no box size, so once its shape is Box the height it shows is 0.
  EXPECT_FLOAT_EQ(cannon.WeaponBlockMeta().RangeForUpgrade(), 0.0f);
}

TEST(WeaponBlockMetaTest, RefusesToLoseItsPart) {
  PoisonBlockMeta poison;
  try {
    poison.SetWeaponBlockMeta(nullptr);
    FAIL() << "no error for a missing part";
  } catch (const std::invalid_argument& error) {
    // Only the block's ID is looked for in the message; the rest of the wording may change freely.
    EXPECT_NE(std::string(error.what()).find("1007"), std::string::npos) << error.what();
  }
  // The null was refused before the old part was released, so the block is still usable.
  EXPECT_EQ(typeid(poison.WeaponBlockMeta()), typeid(PoisonWeaponBlockMeta));
}
