/*
 * Lets a giant walk up to a single target and compares the damage of its first hit with the plain
 * or multiplied attack power, depending on the target's type.
 */
#include "battle/unit/kinds/GiantMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;

namespace {

struct TargetCase {
  const char* name;
  ObjType type;
  bool weaponRate;  // hit with the coefficient
};

class GiantAgainst : public KindFixture, public ::testing::WithParamInterface<TargetCase> {};

}  // namespace

TEST_P(GiantAgainst, HitsCrystalsAndWeaponBlocksByItsCoefficient) {
  const TargetCase& c = GetParam();
  GiantMeta& meta = NewMeta<GiantMeta>();
  // Set before the launch so that the expected damage does not depend on the default power.
  meta.SetAttackPower(7);
  UnitStatus& target = Piece(c.type, {-1.5f, c.type == ObjType::Block ? 0.5f : 0.0f, 0.0f}, 1000);
  Launch<GiantMovementCtl>(meta, {0.0f, 0.02f, 0.0f});

  ASSERT_TRUE(RunUntil([&] { return target.HP().Value() < 1000; }));
  // The coefficient is 5, so crystals and weapon blocks lose 7 * 5 = 35 and a plain block loses 7.
  EXPECT_EQ(1000 - target.HP().Value(), c.weaponRate ? 7 * 5 : 7);
}

// Every type but the plain block takes the multiplied hit.
INSTANTIATE_TEST_SUITE_P(Kind, GiantAgainst,
                         ::testing::Values(TargetCase{"Block", ObjType::Block, false},
                                           TargetCase{"WeaponBlock", ObjType::WeaponBlock, true},
                                           TargetCase{"Crystal", ObjType::Crystal, true},
                                           TargetCase{"MiniCrystal", ObjType::MiniCrystal, true}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) {
                           return info.param.name;
                         });
