// The construction values of one block kind, as a row of the block kind table.
#pragma once

#include <string_view>

#include "shell/PathConst.h"

struct BlockKindValues {
  int id = 0;
  int hp = 0;
  std::string_view name = {};
  std::string_view desc = {};
  std::string_view fileName = {};
  // Empty when the editor shows the field picture.
  std::string_view fileNameForCraft = {};
  std::string_view prefabPath = PathConst::BLOCK_PREFAB;
  int attackPowerAgainstBullet = 15;
  float damageRate = 1.0f;
  // Empty for no sound.
  std::string_view bulletHitSoundName = {};
};

// The row of the kind with this id; throws std::invalid_argument naming an unknown id.
const BlockKindValues& BlockKindValuesOf(int id);
