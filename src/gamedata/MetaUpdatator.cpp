/*
 * Reads the whole sheet anew on each call to Base, picks the row for every recorded level and
 * copies its values into the live metas. The metas are changed in place, so holders of references
 * to them see the new values.
 */
#include "gamedata/MetaUpdatator.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "gamedata/LevelSheetReader.h"
#include "gamedata/MetaDto.h"
#include "storage/entity/LevelSheetEntity.h"

namespace {

template <class Row>
const Row& Required(const Row* row, const char* section, int level) {
  // Turns a missing row into an exception naming section and level, for the sections that may not
  // fall back to their old values.
  if (row == nullptr)
    throw std::out_of_range(std::string("level sheet has no ") + section + " row for level " +
                            std::to_string(level));
  return *row;
}

}  // namespace

MetaUpdatator::MetaUpdatator(LevelEntity levelEntity, const LevelSheetEntity& levelSheetEntity,
                             MetaDto& metaDto)
    : levelEntity_(std::move(levelEntity)),
      levelSheetEntity_(levelSheetEntity),
      metaDto_(metaDto) {}

void MetaUpdatator::Base() {
  const LevelSheetMetas sheet(levelSheetEntity_);
  const LevelEntity& levels = levelEntity_;
  // All three required rows are fetched before the first copy below; moving a copy up would leave
  // the metas half updated when a later row is missing.
  const auto& crystal = Required(sheet.CrystalRow(levels.Crystal), "Crystal", levels.Crystal);
  const auto& materials = Required(sheet.BuildingMaterialsRow(levels.BuildingMaterials),
                                   "BuildingMaterials", levels.BuildingMaterials);
  const auto& production = Required(sheet.UnitProductionRow(levels.UnitProduction),
                                    "UnitProduction", levels.UnitProduction);

  metaDto_.CrystalMeta.CopyLevelValuesFrom(crystal);
  metaDto_.BuildingMaterialsMeta.CopyLevelValuesFrom(materials);
  metaDto_.UnitProductionMeta.CopyLevelValuesFrom(production);
  for (const auto& unit : metaDto_.UnitMetaUtil.All()) {
    // Unlike the crystal, a kind may lack a row. If the sheet stops at level 2 and the record says
    // 3, a unit is skipped, whereas a crystal throws.
    if (const AbsUnitMeta* row = sheet.UnitRow(unit->ID(), levels.GetUnitLevel(unit->ID())))
      unit->CopyLevelValuesFrom(*row);
  }
  for (const auto& block : metaDto_.BlockMetaUtil.All()) {
    if (const AbsBlockMeta* row = sheet.BlockRow(block->ID(), levels.GetBlockLevel(block->ID())))
      block->CopyLevelValuesFrom(*row);
  }
}
