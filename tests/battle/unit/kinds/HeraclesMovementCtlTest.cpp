/*
 * Launches Heracles with one foe on the field and checks whether he takes it as his chase target.
 * A foe near his height draws him in either direction, and otherwise he advances toward negative
 * x. The last test moves a foe away during the chase to show that the choice is made again while
 * he walks.
 */
#include "battle/unit/kinds/HeraclesMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;

namespace {

struct QuarryCase {
  const char* name;
  // Positive values are behind him, so chasing such a foe means turning round.
  float foeX;
  float foeY;
  bool chased;
};

class HeraclesAndAFoe : public KindFixture, public ::testing::WithParamInterface<QuarryCase> {};

}  // namespace

// Heracles walks toward negative x; a foe at its height is chased wherever it is on the field.
TEST_P(HeraclesAndAFoe, ChasesAFoeAtItsHeightAndOtherwiseAdvances) {
  const QuarryCase& c = GetParam();
  const HeraclesMeta& meta = NewMeta<HeraclesMeta>();
  UnitStatus& foe = EnemyUnit({c.foeX, c.foeY, 0.0f}, 1000, true);
  HeraclesMovementCtl& heracles = Launch<HeraclesMovementCtl>(meta, {0.0f, 0.02f, 0.0f});

  RunSeconds(1.0);
  const float x = heracles.transform().position().x;
  if (c.chased) {
    EXPECT_EQ(heracles.chaseTarget(), &foe.transform());
    // The sign shows the direction, and the size sets a minimum: with the foe at 5 he must have
    // gone more than 0.3 / 5 = 0.06.
    EXPECT_GT(x * c.foeX, 0.3f) << "toward the foe";
    EXPECT_FLOAT_EQ(heracles.transform().localScale().x, c.foeX < 0.0f ? 1.0f : -1.0f)
        << "facing it";
  } else {
    EXPECT_EQ(heracles.chaseTarget(), nullptr);
    EXPECT_LT(x, -0.3f) << "it advances";
  }
}

// A height difference of about 0.3 still counts as his height, while 3 does not.
INSTANTIATE_TEST_SUITE_P(Kind, HeraclesAndAFoe,
                         ::testing::Values(QuarryCase{"BehindAtItsHeight", 5.0f, 0.0f, true},
                                           QuarryCase{"AheadAtItsHeight", -5.0f, 0.3f, true},
                                           QuarryCase{"BehindHighAbove", 5.0f, 3.0f, false}),
                         [](const ::testing::TestParamInfo<QuarryCase>& info) {
                           return info.param.name;
                         });

TEST_F(KindFixture, HeraclesDropsAQuarryThatLeavesItsHeightAndAdvances) {
  const HeraclesMeta& meta = NewMeta<HeraclesMeta>();
  UnitStatus& foe = EnemyUnit({5.0f, 0.0f, 0.0f}, 1000, true);
  HeraclesMovementCtl& heracles = Launch<HeraclesMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  RunSeconds(0.5);
  // Without a confirmed chase, the null target checked later would not prove that he dropped it.
  ASSERT_EQ(heracles.chaseTarget(), &foe.transform());

  foe.transform().SetPosition({5.0f, 4.0f, 0.0f});
  RunSeconds(0.1);
  EXPECT_EQ(heracles.chaseTarget(), nullptr);
  // Measured after the target is dropped, since he has been walking toward positive x until then.
  const float from = heracles.transform().position().x;
  RunSeconds(2.0);
  EXPECT_LT(heracles.transform().position().x, from - 0.5f);
}
