// The player's public backend document, "status"/uid: presence, rank, name and the fields
// matchmaking filters and locks on.
#pragma once

#include <optional>
#include <string>

#include "online/DocumentMapping.h"

struct StatusDoc {
  static constexpr int DEFAULT_RANK = 500;
  // A fresh seed from 1 to 10 on every call.
  static int DEFAULT_BATTLE_RANDOM();

  // "online" or "offline"; written by presence watching and the backend only.
  std::string State = "offline";
  std::optional<backend::Timestamp> LastChanged;
  // When the player was last locked as an opponent.
  std::optional<backend::Timestamp> LastBeingAttacked;
  bool IsInBattle = false;
  int Rank = DEFAULT_RANK;
  int BattleRandom = DEFAULT_BATTLE_RANDOM();
  // The player has registered a name: only such players are matched and ranked.
  bool IsOnlineBattleReady = false;
  std::string Name;
};

template <>
struct DocumentFields<StatusDoc> {
  static constexpr auto Properties = std::make_tuple(
      DocProperty("State", &StatusDoc::State, SKIP_CREATE_DEFAULT),
      DocProperty("LastChanged", &StatusDoc::LastChanged, SKIP_CREATE_DEFAULT),
      DocProperty("LastBeingAttacked", &StatusDoc::LastBeingAttacked, SKIP_CREATE_DEFAULT),
      DocProperty("IsInBattle", &StatusDoc::IsInBattle), DocProperty("Rank", &StatusDoc::Rank),
      DocProperty("BattleRandom", &StatusDoc::BattleRandom),
      DocProperty("IsOnlineBattleReady", &StatusDoc::IsOnlineBattleReady),
      DocProperty("Name", &StatusDoc::Name));
};
