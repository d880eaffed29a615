// The levels of one player's units, blocks and upgrades. Level 0 is locked.
#pragma once

#include <map>

#include "storage/json/JsonCodec.h"

struct LevelEntity {
  // Level of a unit or block id without an entry.
  int DefaultLevel = 0;
  int Crystal = 1;
  int BuildingMaterials = 1;
  int UnitProduction = 1;
  // Unit id to level: the Barbarian at level 1.
  std::map<int, int> Unit = {{1, 1}};
  // Block id to level: sand, wood and the cannon block at level 1.
  std::map<int, int> Block = {{3, 1}, {4, 1}, {1001, 1}};

  int GetUnitLevel(int unitId) const;
  int GetBlockLevel(int blockId) const;
  static bool IsUnlocked(int level) { return level > 0; }
};

// The levels of a stage enemy: ids without an entry fight at level 1.
struct StageLevelEntity : LevelEntity {
  StageLevelEntity() { DefaultLevel = 1; }
};

// The levels of a battle-history opponent: ids without an entry fight at level 1.
struct BattleHistoryLevelEntity : LevelEntity {
  BattleHistoryLevelEntity() { DefaultLevel = 1; }
};

template <>
struct JsonFields<LevelEntity> {
  static constexpr auto Properties =
      std::make_tuple(Property("DefaultLevel", &LevelEntity::DefaultLevel),
                      Property("Crystal", &LevelEntity::Crystal),
                      Property("BuildingMaterials", &LevelEntity::BuildingMaterials),
                      Property("UnitProduction", &LevelEntity::UnitProduction),
                      Property("Unit", &LevelEntity::Unit), Property("Block", &LevelEntity::Block));
};
template <>
struct JsonFields<StageLevelEntity> : JsonFields<LevelEntity> {};
template <>
struct JsonFields<BattleHistoryLevelEntity> : JsonFields<LevelEntity> {};
