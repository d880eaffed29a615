// The side's building materials: the fortress editor's budget.
#pragma once

#include <string>

struct BuildingMaterialsMeta {
  int Level = 0;
  std::string Name = "name_building_materials";
  std::string Desc = "desc_building_materials";
  // Maximum total cost of the pieces placed in the editor.
  int Quantity = 0;
  // Gold price of the next level.
  int UpgradeCost = 0;

  // While the placed pieces cost more than the budget, the editor can neither be left nor tested.
  bool IsExceededBy(int totalCost) const { return totalCost > Quantity; }
};
