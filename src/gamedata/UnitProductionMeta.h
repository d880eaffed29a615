// The side's unit production: the capacity of the unit-production screen.
#pragma once

#include <string>

struct UnitProductionMeta {
  // Also the number of barbarians in the first-run unit stock.
  static constexpr int DEFAULT_QUANTITY = 55;

  int Level = 0;
  std::string Name = "name_unit_production";
  std::string Desc = "desc_unit_production";
  // Greatest allowed sum of cost times count over the produced units.
  int Quantity = DEFAULT_QUANTITY;
  // Gold price of the next level.
  int UpgradeCost = 0;

  bool Allows(int totalCost) const { return totalCost <= Quantity; }
};
