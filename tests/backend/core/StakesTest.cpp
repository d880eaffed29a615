/*
 * Checks the rank and gold arithmetic of a battle against tables of worked figures. GetRewardRank
 * turns the gap between two ranks into the stakes, and CalcBattleResult turns those stakes and a
 * star count into the final reward. The cases need no store or server.
 */
#include "backend/protocol/Stakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace backend {
namespace {

TEST(StakesTest, RewardRankFollowsTheRankGap) {
  struct Case {
    int defence, offence;
    double victory, defeat;
  };
  const Case cases[] = {
      {500, 500, 30.0, -20.0},
      {900, 500, 60.0 * 10.0 / 11.0, -40.0 / 11.0},  // defender 400 above: 54.5, -3.6
      {500, 900, 60.0 / 11.0, -400.0 / 11.0},
  };
  for (const Case& c : cases) {
    const RewardRank r = GetRewardRank(c.defence, c.offence);
    EXPECT_NEAR(r.victory, c.victory, 1e-9) << c.defence << " vs " << c.offence;
    EXPECT_NEAR(r.defeat, c.defeat, 1e-9) << c.defence << " vs " << c.offence;
  }
}

TEST(StakesTest, RankGapIsTakenInSinglePrecision) {
  // 1/400 is not exact in binary; the single-precision quotient widened differs from the
  // double one, and the figures must follow the former.
  const float a = static_cast<float>(123) / 400.0f;
  const double expected = 1.0 / (std::pow(10.0, static_cast<double>(a)) + 1.0);
  const RewardRank r = GetRewardRank(623, 500);
  EXPECT_DOUBLE_EQ(r.victory, (1.0 - expected) * 60.0);
  EXPECT_NE(r.victory, (1.0 - 1.0 / (std::pow(10.0, 123.0 / 400.0) + 1.0)) * 60.0);
}

TEST(StakesTest, StarsEarnAShareOfTheStakes) {
  struct Case {
    int star;
    double victory, defeat;
    int rank, gold;
  };
  // Results are cut toward zero, not rounded: two stars of 54.5 give 54.5 * 2 / 3 = 36.33, so 36.
  // Zero stars take the defeat figure, -20.9 becoming -20, and earn no gold.
  const Case cases[] = {
      {0, 30.0, -20.9, -20, 0},   {1, 30.0, -20.0, 10, 400}, {2, 30.0, -20.0, 20, 800},
      {3, 30.0, -20.0, 30, 1200}, {2, 54.5, -3.6, 36, 800},  {1, 5.45, -36.4, 1, 400},
  };
  for (const Case& c : cases) {
    const BattleReward reward = CalcBattleResult(c.star, c.victory, c.defeat, kDepositGold);
    EXPECT_EQ(reward.rank, c.rank) << "star " << c.star;
    EXPECT_EQ(reward.gold, c.gold) << "star " << c.star;
  }
}

}  // namespace
}  // namespace backend
