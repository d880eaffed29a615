// Takes the weapon part of a meta, requiring the behaviour's own part class.
#pragma once

#include <stdexcept>
#include <string>

#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "gamedata/blocks/IWeaponBlockMeta.h"

template <class Part>
Part& RequireWeaponPart(IWeaponBlockMeta& meta, const std::string& partName) {
  if (auto* part = dynamic_cast<Part*>(&meta.WeaponBlockMeta()))
    return *part;
  throw std::invalid_argument(partName + "を渡して！");
}
