/*
 * Starts the unit production at level 0 with the default quantity.
 */
#include "gamedata/UnitProductionMeta.h"

UnitProductionMeta::UnitProductionMeta()
    : QuantityMeta("name_unit_production", "desc_unit_production", DEFAULT_QUANTITY) {}
