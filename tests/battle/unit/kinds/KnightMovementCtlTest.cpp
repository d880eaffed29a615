/*
 * Lets a knight from the real template play out its cycle in the fixture's headless battle: step
 * back, advance, thrust, step back again. Both tests drive frames with RunSeconds or RunUntil and
 * judge the knight by its foes' hit points. The first test follows the cycle over time; the second
 * measures how far one thrust reaches.
 */
#include "battle/unit/kinds/KnightMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;
using State = CharacterMovementCtl::ActionState;

namespace {
using KnightKind = KindFixture;
}  // namespace

TEST_F(KnightKind, StepsBackThenAdvancesUntilAFoeEntersItsStartBoxThrustsAndStepsBackAgain) {
  const KnightMeta& meta = NewMeta<KnightMeta>();
  KnightMovementCtl& knight = Launch<KnightMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  UnitStatus& foe = EnemyUnit({-4.0f, 0.0f, 0.0f}, 1000);
  auto& foeBody = *foe.GetComponent<engine::Rigidbody2D>();

  RunSeconds(2.5);
  EXPECT_EQ(knight.actionState(), State::WalkBack) << "a new knight steps back first";
  EXPECT_GT(knight.transform().position().x, 0.1f) << "backward is positive x for this side";
  EXPECT_EQ(foe.HP().Value(), 1000);

  ASSERT_TRUE(RunUntil([&] { return foe.HP().Value() < 1000; }));
  EXPECT_EQ(foe.HP().Value(), 1000 - meta.AttackPower());
  // Centre distance in the frame the hit lands, read at once because the thrust throws the foe
  // away. Of the sum below, 0.2 is half the foe's 0.4 width and 0.05 is tolerance.
  const float gap = knight.transform().position().x - foe.transform().position().x;
  EXPECT_LT(gap, 0.2f + 0.225f + meta.AttackRange() + 0.05f)
      << "the thrust starts only once the foe is inside the start box";
  EXPECT_LT(foeBody.velocity().x, 0.0f) << "thrown back away from the knight";
  EXPECT_GT(foeBody.velocity().y, 0.0f);

  RunSeconds(0.6);
  EXPECT_EQ(knight.actionState(), State::WalkBack);
  const int afterThrust = foe.HP().Value();
  RunSeconds(2.0);
  EXPECT_EQ(foe.HP().Value(), afterThrust) << "no thrust while stepping back";
  EXPECT_TRUE(RunUntil([&] { return foe.HP().Value() < afterThrust; }, 4.0))
      << "it comes back for another thrust";
}

TEST_F(KnightKind, TheThrustHitsEveryFoeInItsLongBoxButNotBeyond) {
  const KnightMeta& meta = NewMeta<KnightMeta>();
  KnightMovementCtl& knight = Launch<KnightMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return knight.currentInterval() >= KnightMovementCtl::INTERVAL; }));

  // The start box reaches 1.1 ahead of the knight's centre, the thrust 1.5; foes are 0.4 wide.
  const float x = knight.transform().position().x;
  UnitStatus& near = EnemyUnit({x - 1.0f, 0.0f, 0.0f}, 1000, true);
  UnitStatus& far = EnemyUnit({x - 1.45f, 0.0f, 0.0f}, 1000, true);
  // Near edges lie 0.8, 1.25 and 1.75 ahead. The first is inside the start box, the second only
  // inside the thrust, the third outside both.
  UnitStatus& beyond = EnemyUnit({x - 1.95f, 0.0f, 0.0f}, 1000, true);

  ASSERT_TRUE(RunUntil([&] { return near.HP().Value() < 1000; }, 2.0));
  EXPECT_EQ(near.HP().Value(), 1000 - meta.AttackPower());
  EXPECT_EQ(far.HP().Value(), 1000 - meta.AttackPower());
  EXPECT_EQ(beyond.HP().Value(), 1000);
}
