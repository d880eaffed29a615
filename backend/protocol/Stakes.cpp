/*
 * Turns the rank gap of two players into points at stake, then pays out the part a star count
 * earns from them.
 */
#include "backend/protocol/Stakes.h"

#include <cmath>

namespace backend {

namespace {

constexpr double kVictoryScale = 60;
constexpr double kDefeatScale = 40;
constexpr float kRatingScale = 400;

}  // namespace

RewardRank GetRewardRank(int defenceRankA, int offenceRankB) {
  // The rating difference is taken in single precision, as the game always has.
  const float a = static_cast<float>(defenceRankA - offenceRankB) / kRatingScale;
  // Equal ranks expect 0.5, so the stakes are 30 and -20; a defender 400 above expects about 0.09,
  // giving 54.5 and -3.6.
  const double expected = 1.0 / (std::pow(10.0, static_cast<double>(a)) + 1.0);
  return {(1.0 - expected) * kVictoryScale, (0.0 - expected) * kDefeatScale};
}

BattleReward CalcBattleResult(int star, double victoryRank, double defeatRank, int gold) {
  BattleReward reward;
  if (star >= 1) {
    // Truncation drops fractions towards zero: 54.5 points at two stars pay 36.
    reward.rank = static_cast<int>(std::trunc(victoryRank * star / 3.0));
  } else {
    reward.rank = static_cast<int>(std::trunc(defeatRank));
  }
  reward.gold = static_cast<int>(static_cast<float>(star * gold) / 3.0f);
  return reward;
}

}  // namespace backend
