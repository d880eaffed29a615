/*
 * Puts a healer near allies and checks both its choice of action and the effect of its healing.
 * The parameterized cases look at the state and movement shortly after launch. The other tests run
 * longer, to show that healing stops at the maximum and that healers ignore each other's wounds.
 */
#include "battle/unit/kinds/HealerMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;
using State = CharacterMovementCtl::ActionState;

namespace {

using HealerKind = KindFixture;

// Distance decides first: a distant ally is walked to, hurt or not. Within reach, damage decides
// between Attack, which is the healing action, and Idle.
struct AllyCase {
  const char* name;
  float allyDx;  // from the healer, toward its walking direction when negative
  int damage;
  State expected;
};

class HealerWithOneAlly : public KindFixture, public ::testing::WithParamInterface<AllyCase> {};

}  // namespace

TEST_P(HealerWithOneAlly, IdlesWalksOrHealsByTheAllysHealthAndDistance) {
  const AllyCase& c = GetParam();
  const HealerMeta& meta = NewMeta<HealerMeta>();
  UnitStatus& ally = AllyUnit({c.allyDx, 0.0f, 0.0f}, 1000);
  // A damage of 0 keeps the ally at full health, which the idle cases rely on.
  ally.TakeDamage(c.damage);
  HealerMovementCtl& healer = Launch<HealerMovementCtl>(meta, {0.0f, 0.02f, 0.0f});

  RunSeconds(0.3);
  EXPECT_EQ(healer.actionState(), c.expected);
  const float x = healer.transform().position().x;
  if (c.expected == State::Walk) {
    // The product is positive only when both have the same sign, so one check serves allies ahead
    // and behind.
    EXPECT_GT(x * c.allyDx, 0.0f) << "it walks toward the ally";
  } else {
    EXPECT_NEAR(x, 0.0f, 0.01f) << "it stays";
  }
}

INSTANTIATE_TEST_SUITE_P(Kind, HealerWithOneAlly,
                         ::testing::Values(AllyCase{"FullAndClose", -0.8f, 0, State::Idle},
                                           AllyCase{"FullAndCloseBehind", 0.8f, 0, State::Idle},
                                           AllyCase{"FullAndFarAhead", -4.0f, 0, State::Walk},
                                           AllyCase{"FullAndFarBehind", 4.0f, 0, State::Walk},
                                           AllyCase{"DamagedFarAway", -6.0f, 10, State::Walk},
                                           AllyCase{"DamagedInReach", -0.8f, 10, State::Attack}),
                         [](const ::testing::TestParamInfo<AllyCase>& info) {
                           return info.param.name;
                         });

TEST_F(HealerKind, HealsUpToTheMaximum) {
  const HealerMeta& meta = NewMeta<HealerMeta>();
  UnitStatus& ally = AllyUnit({-0.8f, 0.0f, 0.0f}, 1000);
  ally.TakeDamage(70);
  HealerMovementCtl& healer = Launch<HealerMovementCtl>(meta, {0.0f, 0.02f, 0.0f});

  // 1000 - 70 = 930, so the first rise must equal one full heal. This holds only while the attack
  // power is at most 70.
  ASSERT_TRUE(RunUntil([&] { return ally.HP().Value() > 930; }, 3.0));
  EXPECT_EQ(ally.HP().Value(), 930 + meta.AttackPower());
  ASSERT_TRUE(RunUntil([&] { return ally.HP().Value() == 1000; }, 3.0));
  // The extra second gives further heals a chance to push the ally past 1000.
  RunSeconds(1.0);
  EXPECT_EQ(ally.HP().Value(), 1000) << "capped at the maximum";
  EXPECT_EQ(healer.actionState(), State::Idle) << "nothing left to heal";
}

TEST_F(HealerKind, HealersDoNotHealHealers) {
  const HealerMeta& meta = NewMeta<HealerMeta>();
  HealerMovementCtl& one = Launch<HealerMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  // 0.6 apart is closer than the 0.8 at which an ordinary damaged ally is healed, so distance
  // cannot be the reason for doing nothing.
  HealerMovementCtl& other = Launch<HealerMovementCtl>(meta, {0.6f, 0.02f, 0.0f});
  for (HealerMovementCtl* healer : {&one, &other})
    healer->GetComponent<UnitStatus>()->TakeDamage(10);

  RunSeconds(2.0);
  for (HealerMovementCtl* healer : {&one, &other}) {
    EXPECT_EQ(healer->GetComponent<UnitStatus>()->HP().Value(), meta.HP() - 10);
    EXPECT_NE(healer->actionState(), State::Attack);
  }
}
