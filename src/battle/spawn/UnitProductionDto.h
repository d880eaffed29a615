// One unit kind the player brings into a battle, and how many.
#pragma once

#include <memory>

#include "gamedata/units/AbsUnitMeta.h"

struct UnitProductionDto {
  std::shared_ptr<AbsUnitMeta> UnitMeta;
  int Quantity = 0;
};
