// The player's record that the whole game watches: gold, gems, name, rank, online readiness,
// the matchmaking seed table and the advert frequency. Filled at start-up from the backend.
// Main thread only.
#pragma once

#include <string>

#include "online/BattleResultMessages.h"
#include "online/RandomSeedRange.h"
#include "platform/core/ReactiveProperty.h"

class PlayerObserver {
 public:
  static constexpr int DEFAULT_AD_FREQUENCY = 4;

  // Created on first use.
  static PlayerObserver& Instance();
  // A fresh record in place of the current one.
  static void Reset();

  engine::ReactiveProperty<int> Gold{0};
  engine::ReactiveProperty<int> Gem{0};
  // Empty until the player registers a name.
  engine::ReactiveProperty<std::string> Name;
  engine::ReactiveProperty<int> Rank{0};
  engine::ReactiveProperty<bool> IsOnlineBattleReady{false};
  ::RandomSeedRangeListEntity RandomSeedRangeListEntity;
  int AdFrequency = DEFAULT_AD_FREQUENCY;

  // Adds an online battle's answer: the gold, then the rank.
  void CalcBattleResult(const BattleResultResponse& response);
};
