/*
 * Looks up levels by id, falling back to DefaultLevel: an unlisted unit gives 0 in a plain
 * LevelEntity and 1 in a StageLevelEntity.
 */
#include "storage/entity/LevelEntity.h"

namespace {

int LevelOr(const std::map<int, int>& levels, int id, int fallback) {
  auto found = levels.find(id);
  return found == levels.end() ? fallback : found->second;
}

}  // namespace

int LevelEntity::GetUnitLevel(int unitId) const {
  return LevelOr(Unit, unitId, DefaultLevel);
}

int LevelEntity::GetBlockLevel(int blockId) const {
  return LevelOr(Block, blockId, DefaultLevel);
}
