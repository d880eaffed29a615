/*
 * Covers the three facility metas: crystal, building materials and unit production. Their values
 * are public fields, so a test fills a row by assignment and hands it to CopyLevelValuesFrom on a
 * fresh meta. The checks run from construction values through that copy to the limits which
 * Quantity sets on a total.
 */
#include <gtest/gtest.h>

#include "gamedata/BuildingMaterialsMeta.h"
#include "gamedata/CrystalMeta.h"
#include "gamedata/UnitProductionMeta.h"

TEST(FacilityMetaTest, ConstructionValuesBeforeAnyLevel) {
  const CrystalMeta crystal;
  EXPECT_EQ(crystal.Level, 0);
  EXPECT_EQ(crystal.Name, "name_crystal");
  EXPECT_EQ(crystal.Desc, "desc_crystal");
  EXPECT_EQ(crystal.HP, 800);
  EXPECT_EQ(crystal.HPForMiniCrystal, 350);
  EXPECT_EQ(crystal.UpgradeCost, 0);

  // The editor's budget is 0 until the building materials are levelled.
  const BuildingMaterialsMeta materials;
  EXPECT_EQ(materials.Level, 0);
  EXPECT_EQ(materials.Name, "name_building_materials");
  EXPECT_EQ(materials.Desc, "desc_building_materials");
  EXPECT_EQ(materials.Quantity, 0);
  EXPECT_EQ(materials.UpgradeCost, 0);

  const UnitProductionMeta production;
  EXPECT_EQ(production.Level, 0);
  EXPECT_EQ(production.Name, "name_unit_production");
  EXPECT_EQ(production.Desc, "desc_unit_production");
  EXPECT_EQ(production.Quantity, 55);
  // The constant is checked apart from the Quantity field because a level row replaces the field,
  // as the next test does with 80, while the constant stays 55.
  EXPECT_EQ(production.UpgradeCost, 0);
  // The first-run stock of barbarians does not follow the levelled capacity.
  EXPECT_EQ(UnitProductionMeta::DEFAULT_QUANTITY, 55);
}

// The rows carry texts of their own, such as "row_name", so that a copied text would show. Numbers
// must come from the row, and texts must stay as constructed.
TEST(FacilityMetaTest, LevelRowChangesAllButTheTexts) {
  CrystalMeta crystalRow;
  crystalRow.Level = 3;
  crystalRow.HP = 1500;
  crystalRow.HPForMiniCrystal = 600;
  crystalRow.UpgradeCost = 9000;
  crystalRow.Name = "row_name";
  crystalRow.Desc = "row_desc";
  CrystalMeta crystal;
  crystal.CopyLevelValuesFrom(crystalRow);
  EXPECT_EQ(crystal.Level, 3);
  EXPECT_EQ(crystal.HP, 1500);
  EXPECT_EQ(crystal.HPForMiniCrystal, 600);
  EXPECT_EQ(crystal.UpgradeCost, 9000);
  EXPECT_EQ(crystal.Name, "name_crystal");
  EXPECT_EQ(crystal.Desc, "desc_crystal");

  UnitProductionMeta productionRow;
  productionRow.Level = 2;
  productionRow.Quantity = 80;
  productionRow.UpgradeCost = 700;
  // Only the name is altered in this row, and only the description in the materials row below. The
  // crystal row alters both.
  productionRow.Name = "row_name";
  UnitProductionMeta production;
  production.CopyLevelValuesFrom(productionRow);
  EXPECT_EQ(production.Level, 2);
  EXPECT_EQ(production.Quantity, 80);
  EXPECT_EQ(production.UpgradeCost, 700);
  EXPECT_EQ(production.Name, "name_unit_production");
  EXPECT_EQ(production.Desc, "desc_unit_production");

  BuildingMaterialsMeta materialsRow;
  materialsRow.Level = 5;
  materialsRow.Quantity = 120;
  materialsRow.UpgradeCost = 400;
  materialsRow.Desc = "row_desc";
  BuildingMaterialsMeta materials;
  materials.CopyLevelValuesFrom(materialsRow);
  EXPECT_EQ(materials.Level, 5);
  EXPECT_EQ(materials.Quantity, 120);
  EXPECT_EQ(materials.UpgradeCost, 400);
  EXPECT_EQ(materials.Name, "name_building_materials");
  EXPECT_EQ(materials.Desc, "desc_building_materials");
}

// Spending the whole quantity is allowed; one more is not.
TEST(FacilityMetaTest, QuantityIsTheGreatestAllowedTotalCost) {
  // A fresh meta has Quantity 0, so a total of 0 still fits and 1 is already too much.
  BuildingMaterialsMeta materials;
  EXPECT_FALSE(materials.IsExceededBy(0));
  EXPECT_TRUE(materials.IsExceededBy(1));
  materials.Quantity = 100;
  EXPECT_FALSE(materials.IsExceededBy(100));
  EXPECT_TRUE(materials.IsExceededBy(101));

  // Allows answers the opposite question to IsExceededBy: at the limit of 55 it is true, and at 56
  // false.
  const UnitProductionMeta production;
  EXPECT_TRUE(production.Allows(55));
  EXPECT_FALSE(production.Allows(56));
}
