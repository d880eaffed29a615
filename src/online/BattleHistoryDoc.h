// "battleHistories"/generated id: one finished online battle, written by the backend for the
// defender. Also the record of the local battle-history file, where CreatedAt is round-trip
// date-time text.
#pragma once

#include <optional>
#include <string>

#include "online/DocumentMapping.h"
#include "online/TimestampConverter.h"

struct BattleHistoryDoc {
  std::string Uid;
  std::string OpponentUid;
  // Stars the attacker earned; 0 means the defender won.
  int Star = 0;
  // The attacker's rank change (negative for a loss) and gold gained.
  int RewardRank = 0;
  int RewardGold = 0;
  std::string LevelEntityJson;
  std::string UnitProductionDictEntityJson;
  std::string Name;
  int Rank = 0;
  std::string OpponentName;
  int OpponentRank = 0;
  // The defender's fortress and levels at battle time.
  std::string OpponentCraftEntityJson;
  std::string OpponentLevelEntityJson;
  std::optional<backend::Timestamp> CreatedAt;

  // The defender's rank change.
  int OpponentRewardRank() const { return -RewardRank; }
};

template <>
struct DocumentFields<BattleHistoryDoc> {
  static constexpr auto Properties = std::make_tuple(
      DocProperty("Uid", &BattleHistoryDoc::Uid),
      DocProperty("OpponentUid", &BattleHistoryDoc::OpponentUid),
      DocProperty("Star", &BattleHistoryDoc::Star),
      DocProperty("RewardRank", &BattleHistoryDoc::RewardRank),
      DocProperty("RewardGold", &BattleHistoryDoc::RewardGold),
      DocProperty("LevelEntityJson", &BattleHistoryDoc::LevelEntityJson),
      DocProperty("UnitProductionDictEntityJson", &BattleHistoryDoc::UnitProductionDictEntityJson),
      DocProperty("Name", &BattleHistoryDoc::Name), DocProperty("Rank", &BattleHistoryDoc::Rank),
      DocProperty("OpponentName", &BattleHistoryDoc::OpponentName),
      DocProperty("OpponentRank", &BattleHistoryDoc::OpponentRank),
      DocProperty("OpponentCraftEntityJson", &BattleHistoryDoc::OpponentCraftEntityJson),
      DocProperty("OpponentLevelEntityJson", &BattleHistoryDoc::OpponentLevelEntityJson),
      DocProperty("CreatedAt", &BattleHistoryDoc::CreatedAt, SKIP_CREATE_DEFAULT));
};

template <>
struct JsonFields<BattleHistoryDoc> {
  static constexpr auto Properties = JsonPropertiesOfDocument<BattleHistoryDoc>();
};
