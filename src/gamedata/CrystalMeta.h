// The side's crystal: hit points of the crystal and of each mini crystal.
#pragma once

#include <string>

struct CrystalMeta {
  int Level = 0;
  std::string Name = "name_crystal";
  std::string Desc = "desc_crystal";
  int HP = 800;
  int HPForMiniCrystal = 350;
  // Gold price of the next level.
  int UpgradeCost = 0;

  // Takes the level-dependent values of a level row: all but Name and Desc.
  void CopyLevelValuesFrom(const CrystalMeta& row);
};
