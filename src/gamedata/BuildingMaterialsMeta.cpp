/*
 * Hands the text keys and a zero to the quantity base.
 */
#include "gamedata/BuildingMaterialsMeta.h"

BuildingMaterialsMeta::BuildingMaterialsMeta()
    : QuantityMeta("name_building_materials", "desc_building_materials", 0) {}
