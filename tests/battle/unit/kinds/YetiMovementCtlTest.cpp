/*
 * Checks that a yeti jumps before it strikes and that the shock wave hits on both sides but spares
 * what is too far or too high.
 */
#include "battle/unit/kinds/YetiMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;

namespace {
using YetiKind = KindFixture;
}  // namespace

// The shock wave's box is 1.5 wide, centred on the yeti.
TEST_F(YetiKind, JumpsAndItsShockWaveThrowsBackFoesOnBothSides) {
  const YetiMeta& meta = NewMeta<YetiMeta>();
  YetiMovementCtl& yeti = Launch<YetiMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  RunSeconds(0.2);
  // Stops the walk so that the x read next stays close to the centre of the coming wave.
  yeti.GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, 0.0f});
  const float x = yeti.transform().position().x;
  UnitStatus& ahead = EnemyUnit({x - 0.55f, 0.0f, 0.0f}, 1000);
  UnitStatus& behind = EnemyUnit({x + 0.6f, 0.0f, 0.0f}, 1000);
  UnitStatus& away = EnemyUnit({x - 2.5f, 0.0f, 0.0f}, 1000);
  // Sideways it lies 0.3 to 0.7 from the centre, within the wave's 0.75. Only its height, 1.6 to
  // 2.0, keeps it out.
  UnitStatus& block = Piece(ObjType::Block, {x + 0.5f, 1.8f, 0.0f}, 1000, {0.4f, 0.4f});

  float highest = 0.0f;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Tracks the peak over the whole jump, since the yeti may be back down when the blow
        // lands.
        highest = std::max(highest, yeti.transform().position().y);
        return ahead.HP().Value() < 1000;
      },
      3.0));
  EXPECT_GT(highest, 0.3f) << "it jumps before the blow";
  EXPECT_EQ(ahead.HP().Value(), 1000 - meta.AttackPower());
  EXPECT_EQ(behind.HP().Value(), 1000 - meta.AttackPower());
  EXPECT_EQ(away.HP().Value(), 1000);
  EXPECT_EQ(block.HP().Value(), 1000) << "above the wave";
  EXPECT_LT(ahead.GetComponent<engine::Rigidbody2D>()->velocity().x, 0.0f);
  EXPECT_GT(behind.GetComponent<engine::Rigidbody2D>()->velocity().x, 0.0f) << "mirrored";
}
