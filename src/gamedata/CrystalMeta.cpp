/*
 * Copies a level row's numbers, leaving the crystal's texts alone.
 */
#include "gamedata/CrystalMeta.h"

void CrystalMeta::CopyLevelValuesFrom(const CrystalMeta& row) {
  Level = row.Level;
  HP = row.HP;
  HPForMiniCrystal = row.HPForMiniCrystal;
  UpgradeCost = row.UpgradeCost;
}
