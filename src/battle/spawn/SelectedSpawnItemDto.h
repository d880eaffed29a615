// The panel's selection as the catapult sees it; a new object on every selection.
#pragma once

#include <memory>

#include "gamedata/units/AbsUnitMeta.h"

struct SelectedSpawnItemDto {
  std::shared_ptr<AbsUnitMeta> UnitMeta;
  bool HasQuantity = false;
};
