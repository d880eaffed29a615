/*
 * Kills a unit and follows its soul: it appears near the body, rises at its own speed, is lifted
 * away when its life time ends and is freed after the Destroyer's delay.
 */
#include "battle/unit/kinds/SoulMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;

namespace {
using SoulKind = KindFixture;
}  // namespace

TEST_F(SoulKind, RisesFromTheDeadUnitAndIsRemovedAfterItsLifeTime) {
  const BarbarianMeta& meta = NewMeta<BarbarianMeta>();
  CharacterMovementCtl& unit = Launch(meta, {2.0f, 0.02f, 0.0f});
  RunSeconds(0.5);
  const engine::Vector3 at = unit.transform().position();
  engine::GameObject* soul = nullptr;
  // Launch returns only the unit, so the still inactive soul is found among the scene's roots by
  // its component.
  for (engine::GameObject* root : scene().roots())
    if (root->GetComponent<SoulMovementCtl>())
      soul = root;
  ASSERT_NE(soul, nullptr);
  auto& ghost = *soul->GetComponent<SoulMovementCtl>();
  auto alive = soul->lifetime();

  unit.GetComponent<UnitStatus>()->TakeDamage(1000);
  ASSERT_TRUE(soul->activeSelf());
  EXPECT_FLOAT_EQ(soul->transform().position().x, at.x);
  const float appearedAt = soul->transform().position().y;
  EXPECT_GE(appearedAt, at.y);
  EXPECT_LE(appearedAt, at.y + ghost.maxPosOffset + 1e-4f);

  RunSeconds(1.0);
  EXPECT_NEAR(soul->transform().position().y, appearedAt + ghost.speed * 1.0f, 0.05f);
  // One second of the life time has already run; this covers the rest plus 0.1 s.
  RunSeconds(ghost.lifeTime - 1.0 + 0.1);
  EXPECT_GE(soul->transform().position().y, Destroyer::OFFSET_Y)
      << "lifted away by the delayed removal";
  RunSeconds(Destroyer::delay + 0.05);
  EXPECT_TRUE(alive.expired());
}
