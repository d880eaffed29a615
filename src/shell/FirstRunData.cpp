/*
 * Seeds the unit production file with one barbarian entry on the first run; if the file already
 * exists, nothing is loaded or changed, whatever it contains.
 */
#include "shell/FirstRunData.h"

#include "gamedata/UnitProductionMeta.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "storage/repo/UnitProductionRepo.h"

bool SetUnitProductionIfDefault() {
  UnitProductionRepo repo;
  if (repo.ExistsFile())
    return false;
  UnitProductionDictEntity production = repo.LoadRecord();
  UnitProductionEntity barbarians;
  barbarians.UnitId = AbsUnitMeta::ID_BARBARIAN;
  barbarians.Quantity = UnitProductionMeta().Quantity;
  // The dictionary key has to equal the entry's own UnitId.
  production[barbarians.UnitId] = barbarians;
  repo.Save(production);
  return true;
}
