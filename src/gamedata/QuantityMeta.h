// A side's levelled quantity with its own upgrade: the building materials and the unit production.
#pragma once

#include <string>
#include <utility>

template <class Kind>
struct QuantityMeta {
  int Level = 0;
  std::string Name;
  std::string Desc;
  int Quantity = 0;
  // Gold price of the next level.
  int UpgradeCost = 0;

  // Takes the level-dependent values of a level row: all but Name and Desc.
  void CopyLevelValuesFrom(const Kind& row) {
    Level = row.Level;
    Quantity = row.Quantity;
    UpgradeCost = row.UpgradeCost;
  }

 protected:
  QuantityMeta(std::string name, std::string desc, int quantity)
      : Name(std::move(name)), Desc(std::move(desc)), Quantity(quantity) {}
};
