/*
 * Follows a bomber from its launch to a block, through the catch, to the blast that ends it. Time
 * is measured from the frame where the Catch state is first seen to the frame where the block
 * loses hit points, and compared with the bomber's own fuse length. One test checks who is hurt
 * and by how much, the other that losing the block cancels the fuse.
 */
#include "battle/unit/kinds/BomberMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"
#include "platform/core/Time.h"

using namespace kinds_test;
using State = CharacterMovementCtl::ActionState;

namespace {
using BomberKind = KindFixture;
}  // namespace

// Released in the air between a block on its left and the crystal on its right.
TEST_F(BomberKind, ClingsToTheBlockOverTheCrystalAndBlowsUpAfterItsFuse) {
  const BomberMeta& meta = NewMeta<BomberMeta>();
  UnitStatus& block = Piece(ObjType::Block, {-0.7f, 0.5f, 0.0f}, 1000);
  UnitStatus& crystal = Piece(ObjType::Crystal, {0.8f, 0.0f, 0.0f}, 1000, {1.0f, 2.0f});
  UnitStatus& weapon = Piece(ObjType::WeaponBlock, {-0.7f, 1.5f, 0.0f}, 1000);
  UnitStatus& mini = Piece(ObjType::MiniCrystal, {-1.6f, 0.0f, 0.0f}, 1000, {0.5f, 0.5f});
  UnitStatus& farBlock = Piece(ObjType::Block, {-4.0f, 0.5f, 0.0f}, 1000);
  engine.RunFrame();
  // Read before the launch, so the final check covers launch and death together: the net result is
  // one unit fewer.
  const int before = panel->UnitRemainingCount();

  BomberMovementCtl& bomber = Launch<BomberMovementCtl>(meta, {0.0f, 1.0f, 0.0f});
  // No frame has run since the launch, so the move from x = 0 to the block's side is part of
  // launching.
  EXPECT_NEAR(bomber.transform().position().x, -0.2f, 1e-4f) << "onto the block's near side";

  ASSERT_TRUE(RunUntil([&] { return bomber.actionState() == State::Catch; }, 1.0));
  const double caught = engine::Time::Get().time();
  const auto& rb = *bomber.GetComponent<engine::Rigidbody2D>();
  EXPECT_TRUE(rb.isKinematic()) << "it hangs on the block";
  EXPECT_TRUE(bomber.GetComponent<engine::Animator>()->GetBool(BomberMovementCtl::ANIM_CATCH));
  ASSERT_TRUE(RunUntil([&] { return block.HP().Value() < 1000; }, 1.0));
  // The tolerance is needed because both moments are seen only at frame boundaries.
  EXPECT_NEAR(engine::Time::Get().time() - caught, BomberMovementCtl::MAX_TIME, 0.05);

  // The damage depends on the type of piece: the weapon block takes the crystal's rate and not the
  // plain block's.
  EXPECT_EQ(block.HP().Value(), 1000 - meta.AttackPower());
  EXPECT_EQ(crystal.HP().Value(), 1000 - meta.AttackPowerToCrystal());
  EXPECT_EQ(weapon.HP().Value(), 1000 - meta.AttackPowerToCrystal());
  EXPECT_EQ(mini.HP().Value(), 1000) << "mini crystals are never hurt by the blast";
  EXPECT_EQ(farBlock.HP().Value(), 1000) << "out of the blast's radius";
  EXPECT_TRUE(bomber.GetComponent<UnitStatus>()->isDead());
  EXPECT_EQ(panel->UnitRemainingCount(), before - 1);
}

TEST_F(BomberKind, ABlockGoneBeforeTheFuseEndsLetsItGoAndTheNextOneStartsAFreshFuse) {
  const BomberMeta& meta = NewMeta<BomberMeta>();
  UnitStatus& first = Piece(ObjType::Block, {-0.7f, 0.5f, 0.0f}, 1000);
  BomberMovementCtl& bomber = Launch<BomberMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return bomber.actionState() == State::Catch; }, 1.0));
  // Uses up part of the first fuse. If that time carried over, the second blast would come about
  // 0.3 seconds early, well outside the 0.05 tolerance.
  RunSeconds(0.3);

  scene().Destroy(first.gameObject());
  RunSeconds(0.1);
  EXPECT_EQ(bomber.actionState(), State::Walk);
  // The body must be dynamic again, as it was made kinematic to hang on the block.
  EXPECT_FALSE(bomber.GetComponent<engine::Rigidbody2D>()->isKinematic());

  // Placed relative to where the bomber is now, so it always has a short way to go before the next
  // catch.
  UnitStatus& second =
      Piece(ObjType::Block, {bomber.transform().position().x - 1.0f, 0.5f, 0.0f}, 1000);
  ASSERT_TRUE(RunUntil([&] { return bomber.actionState() == State::Catch; }, 3.0));
  const double caught = engine::Time::Get().time();
  ASSERT_TRUE(RunUntil([&] { return second.HP().Value() < 1000; }, 1.0));
  EXPECT_NEAR(engine::Time::Get().time() - caught, BomberMovementCtl::MAX_TIME, 0.05);
}
