/*
 * Walks the registry instead of the production entries, so an entry with an unknown id is left
 * out, while one with quantity 0 still yields a kind.
 */
#include "battle/spawn/UnitProductionList.h"

std::vector<UnitProductionDto> BuildUnitProductionList(const BaseUnitMetaUtil::MetaList& kinds,
                                                       const UnitProductionDictEntity& production) {
  std::vector<UnitProductionDto> list;
  for (const auto& meta : kinds) {
    auto entry = production.find(meta->ID());
    if (entry != production.end())
      list.push_back({meta, entry->second.Quantity});
  }
  return list;
}
