/*
 * Checks that a cannon loads a projectile soon after launch and damages a distant block by exactly
 * its attack power.
 */
#include "battle/unit/kinds/CannonMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;

namespace {
using CannonKind = KindFixture;
}  // namespace

TEST_F(CannonKind, FiresBallsFromAfarThatDealItsAttackPower) {
  const CannonMeta& meta = NewMeta<CannonMeta>();
  UnitStatus& block = Piece(ObjType::Block, {-3.5f, 0.5f, 0.0f}, 1000);
  CannonMovementCtl& cannon = Launch<CannonMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  RunSeconds(0.1);
  EXPECT_TRUE(cannon.projectileLoaded());

  ASSERT_TRUE(RunUntil([&] { return block.HP().Value() < 1000; }, 3.0));
  EXPECT_EQ(block.HP().Value(), 1000 - meta.AttackPower());
  // The block is at -3.5, so staying right of -1.0 keeps more than 2.5 between their centres and
  // rules out a hit at contact.
  EXPECT_GT(cannon.transform().position().x, -1.0f) << "it fires from where it stopped";
}
