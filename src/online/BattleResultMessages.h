// The two messages of an online battle's end: the request to the backend's "battleFinish"
// function and its answer.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "online/DocumentMapping.h"

struct BattleResultRequest {
  // The attacker.
  std::string Uid;
  std::string RewardDepositId;
  // The defender, from the deposit.
  std::string OpponentUid;
  // 0 for a defeat.
  int Star = 0;
  double VictoryRank = 0;
  double DefeatRank = 0;
  int Gold = 0;
  std::string LevelEntityJson;
  std::string UnitProductionDictEntityJson;
  std::string Name;
  int Rank = 0;
  std::string OpponentName;
  int OpponentRank = 0;
  std::string OpponentCraftEntityJson;
  std::string OpponentLevelEntityJson;
};

template <>
struct DocumentFields<BattleResultRequest> {
  static constexpr auto Properties = std::make_tuple(
      DocProperty("Uid", &BattleResultRequest::Uid),
      DocProperty("RewardDepositId", &BattleResultRequest::RewardDepositId),
      DocProperty("OpponentUid", &BattleResultRequest::OpponentUid),
      DocProperty("Star", &BattleResultRequest::Star),
      DocProperty("VictoryRank", &BattleResultRequest::VictoryRank),
      DocProperty("DefeatRank", &BattleResultRequest::DefeatRank),
      DocProperty("Gold", &BattleResultRequest::Gold),
      DocProperty("LevelEntityJson", &BattleResultRequest::LevelEntityJson),
      DocProperty("UnitProductionDictEntityJson",
                  &BattleResultRequest::UnitProductionDictEntityJson),
      DocProperty("Name", &BattleResultRequest::Name),
      DocProperty("Rank", &BattleResultRequest::Rank),
      DocProperty("OpponentName", &BattleResultRequest::OpponentName),
      DocProperty("OpponentRank", &BattleResultRequest::OpponentRank),
      DocProperty("OpponentCraftEntityJson", &BattleResultRequest::OpponentCraftEntityJson),
      DocProperty("OpponentLevelEntityJson", &BattleResultRequest::OpponentLevelEntityJson));
};

struct BattleResultResponse {
  // The attacker's rank change and the gold gained.
  int Rank = 0;
  int Gold = 0;

  // From the function's JSON answer; property names match without regard to case, absent
  // ones stay 0. Throws std::invalid_argument for text that is not such an object.
  static BattleResultResponse Parse(std::string_view json);
  // The call's result: the JSON text itself, or the object it was already parsed into.
  static BattleResultResponse FromResult(const nlohmann::json& result);
};

// One row of the ranking.
struct ItemRanking {
  std::string UserId;
  int Rank = 0;
  std::string Name;
};
