// The stat tables per level, a packaged data table. Rows stay JSON values here: the level
// application reads each row into the meta of its kind (it alone knows which class an id has).
#pragma once

#include <map>
#include <optional>

#include "storage/json/JsonCodec.h"

struct LevelSheetEntity {
  using LevelTable = std::map<int, JsonValue>;

  // Level to row of the crystal, building-materials and unit-production metas.
  std::optional<LevelTable> Crystal;
  std::optional<LevelTable> BuildingMaterials;
  std::optional<LevelTable> UnitProduction;
  // Kind id to (level to row).
  std::map<int, LevelTable> Unit;
  std::map<int, LevelTable> Block;

  // The row of a kind at a level, or nullptr when either key is missing.
  const JsonValue* GetUnitMeta(int unitId, int level) const;
  const JsonValue* GetBlockMeta(int blockId, int level) const;
};

template <>
struct JsonFields<LevelSheetEntity> {
  static constexpr auto Properties = std::make_tuple(
      Property("Crystal", &LevelSheetEntity::Crystal),
      Property("BuildingMaterials", &LevelSheetEntity::BuildingMaterials),
      Property("UnitProduction", &LevelSheetEntity::UnitProduction),
      Property("Unit", &LevelSheetEntity::Unit), Property("Block", &LevelSheetEntity::Block));
};
