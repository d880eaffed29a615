// The side's unit production: in Quantity, the greatest allowed sum of cost times count over the
// produced units.
#pragma once

#include "gamedata/QuantityMeta.h"

struct UnitProductionMeta : QuantityMeta<UnitProductionMeta> {
  // Also the number of barbarians in the first-run unit stock.
  static constexpr int DEFAULT_QUANTITY = 55;

  UnitProductionMeta();

  bool Allows(int totalCost) const { return totalCost <= Quantity; }
};
