// The stakes of an online battle: the rank points a reward deposit puts up (an Elo-style
// expectation on a 400-point scale) and what a star count earns from them. Shared by the
// game's matchmaking, which shows the expected result at once, and the service, which pays it.
#pragma once

namespace backend {

// Gold a three-star win pays; every reward deposit carries it.
inline constexpr int kDepositGold = 1200;
// The highest star count of a battle (0 is a defeat).
inline constexpr int kMaxStar = 3;

struct RewardRank {
  double victory = 0;  // points for a three-star win
  double defeat = 0;   // points for a defeat (zero or negative)
};

// The stakes of an attack by a player of rank `offenceRankB` on a defender of rank
// `defenceRankA`.
RewardRank GetRewardRank(int defenceRankA, int offenceRankB);

struct BattleReward {
  int rank = 0;  // the attacker's rank change
  int gold = 0;  // the gold the attacker gains
};

// What `star` (0 to 3) earns from a deposit's victory and defeat points and gold.
BattleReward CalcBattleResult(int star, double victoryRank, double defeatRank, int gold);

}  // namespace backend
