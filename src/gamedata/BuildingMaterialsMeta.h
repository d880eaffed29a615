// The side's building materials: the fortress editor's budget, in Quantity.
#pragma once

#include "gamedata/QuantityMeta.h"

struct BuildingMaterialsMeta : QuantityMeta<BuildingMaterialsMeta> {
  BuildingMaterialsMeta();

  // While the placed pieces cost more than the budget, the editor can neither be left nor tested.
  bool IsExceededBy(int totalCost) const { return totalCost > Quantity; }
};
