// The player's private backend document, "users"/uid: the defence fortress and the levels as
// JSON text, gold and gems.
#pragma once

#include <string>

#include "online/DocumentMapping.h"
#include "storage/entity/CraftEntity.h"
#include "storage/entity/LevelEntity.h"

struct UserDoc {
  // The starting fortress of a new player.
  static std::string DefaultCraftEntityJson();

  std::string CraftEntityJson = DefaultCraftEntityJson();
  std::string LevelEntityJson = "{}";
  int Gold = 0;
  int Gem = 0;
  // Accounts made while developing; this desktop build makes none.
  bool IsTestAcount = false;

  // Parsed on every call. Throw JsonSyntaxError or JsonTypeError for malformed text.
  ::CraftEntity CraftEntity() const;
  // The player's own levels: ids without an entry are locked (level 0).
  ::LevelEntity LevelEntity() const;
  // The same levels as an opponent's: ids without an entry fight at level 1.
  StageLevelEntity EnemyLevelEntity() const;
};

template <>
struct DocumentFields<UserDoc> {
  static constexpr auto Properties =
      std::make_tuple(DocProperty("CraftEntityJson", &UserDoc::CraftEntityJson),
                      DocProperty("LevelEntityJson", &UserDoc::LevelEntityJson),
                      DocProperty("Gold", &UserDoc::Gold), DocProperty("Gem", &UserDoc::Gem),
                      DocProperty("IsTestAcount", &UserDoc::IsTestAcount));
};
