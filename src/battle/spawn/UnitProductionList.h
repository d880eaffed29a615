// The kinds and quantities the player brings into a battle.
#pragma once

#include <vector>

#include "battle/spawn/UnitProductionDto.h"
#include "gamedata/BaseUnitMetaUtil.h"
#include "storage/entity/UnitProductionEntity.h"

// Every kind of the registry, in its order, that has a production entry.
std::vector<UnitProductionDto> BuildUnitProductionList(const BaseUnitMetaUtil::MetaList& kinds,
                                                       const UnitProductionDictEntity& production);
