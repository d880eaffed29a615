// What an online battle puts at stake and what the player expects from it before the backend
// answers.
#include <gtest/gtest.h>

#include "online/BattleMatch.h"

// Checks the two calculations behind a battle's stakes: how much rank a win or a loss moves, given
// both ranks, and how the stars won scale the deposited rewards. Each test feeds a table of cases
// straight into a BattleMatch function, with no backend involved.
TEST(BattleStakesTest, RewardRankIsAnEloExpectationOnA400PointScale) {
  struct Case {
    int defence;
    int offence;
    // Equal ranks give 60 * 0.5 and -40 * 0.5. Attacking 400 points upwards has a 1/11 chance, so
    // a win pays 60 * 10/11 and a loss costs 40 * 1/11.
    double victory;
    double defeat;
  } cases[] = {
      {500, 500, 30.0, -20.0},
      {900, 500, 54.545, -3.636},
      {500, 900, 5.455, -36.364},
      {1234, 1234, 30.0, -20.0},
  };
  for (const Case& c : cases) {
    auto [victory, defeat] = BattleMatch::GetRewardRank(c.defence, c.offence);
    EXPECT_NEAR(victory, c.victory, 1e-3) << c.defence << " vs " << c.offence;
    EXPECT_NEAR(defeat, c.defeat, 1e-3) << c.defence << " vs " << c.offence;
  }
}

TEST(BattleStakesTest, TheExpectedResultScalesRankAndGoldByStars) {
  RewardDepositDoc deposit;
  deposit.VictoryRank = 30;
  deposit.DefeatRank = -20.9;
  deposit.Gold = 1200;
  struct Case {
    int star;
    int rank;
    int gold;
  } cases[] = {{0, -20, 0}, {1, 10, 400}, {2, 20, 800}, {3, 30, 1200}};
  for (const Case& c : cases) {
    BattleResultDto result = BattleMatch::CalcBattleResult(c.star, deposit);
    EXPECT_EQ(result.Star, c.star);
    EXPECT_EQ(result.Rank, c.rank) << c.star;
    EXPECT_EQ(result.Gold, c.gold) << c.star;
  }
  // 54.545 * 2 / 3 is 36.36.
  deposit.VictoryRank = 54.545;
  EXPECT_EQ(BattleMatch::CalcBattleResult(2, deposit).Rank, 36) << "truncated toward zero";
}
