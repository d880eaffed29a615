// "rewardDeposits"/generated id: what an attacker stands to win or lose against the opponent
// locked for the battle. Written by the attacker when the lock is taken; the backend pays from
// it and consumes it.
#pragma once

#include <string>

#include "online/DocumentMapping.h"

struct RewardDepositDoc {
  std::string Uid;
  std::string OpponentUid;
  // Rank points for a three-star win, and for a defeat (zero or negative).
  double VictoryRank = 0;
  double DefeatRank = 0;
  // Gold for a three-star win.
  int Gold = 0;
  // The attacker's raw level and unit production documents.
  std::string LevelEntityJson;
  std::string UnitProductionDictEntityJson;
  std::string Name;
  int Rank = 0;
  std::string OpponentName;
  int OpponentRank = 0;
};

template <>
struct DocumentFields<RewardDepositDoc> {
  static constexpr auto Properties = std::make_tuple(
      DocProperty("Uid", &RewardDepositDoc::Uid),
      DocProperty("OpponentUid", &RewardDepositDoc::OpponentUid),
      DocProperty("VictoryRank", &RewardDepositDoc::VictoryRank),
      DocProperty("DefeatRank", &RewardDepositDoc::DefeatRank),
      DocProperty("Gold", &RewardDepositDoc::Gold),
      DocProperty("LevelEntityJson", &RewardDepositDoc::LevelEntityJson),
      DocProperty("UnitProductionDictEntityJson", &RewardDepositDoc::UnitProductionDictEntityJson),
      DocProperty("Name", &RewardDepositDoc::Name), DocProperty("Rank", &RewardDepositDoc::Rank),
      DocProperty("OpponentName", &RewardDepositDoc::OpponentName),
      DocProperty("OpponentRank", &RewardDepositDoc::OpponentRank));
};
