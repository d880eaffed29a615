/*
 * Finds a stat row in two steps, first by kind id and then by level. The returned pointer refers
 * into the sheet's own maps, so it must not outlive the sheet.
 */
#include "storage/entity/LevelSheetEntity.h"

namespace {

const JsonValue* RowOf(const std::map<int, LevelSheetEntity::LevelTable>& section, int id,
                       int level) {
  auto kind = section.find(id);
  if (kind == section.end())
    return nullptr;
  auto row = kind->second.find(level);
  return row == kind->second.end() ? nullptr : &row->second;
}

}  // namespace

const JsonValue* LevelSheetEntity::GetUnitMeta(int unitId, int level) const {
  return RowOf(Unit, unitId, level);
}

const JsonValue* LevelSheetEntity::GetBlockMeta(int blockId, int level) const {
  return RowOf(Block, blockId, level);
}
