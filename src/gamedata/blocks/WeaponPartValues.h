// The construction values of one weapon part, as a row of the weapon part table.
#pragma once

#include "gamedata/blocks/WeaponRangeShape.h"
#include "platform/core/Math.h"

// Which value a weapon part shows as its range.
enum class DisplayedRange { Radius, SizeX, SizeY };

struct WeaponPartValues {
  int attackPower = 0;
  WeaponRangeShape shape = WeaponRangeShape::Circle;
  float radius = 0.0f;
  engine::Vector2 offset = {};
  engine::Vector2 size = {};
  DisplayedRange displayedRange = DisplayedRange::Radius;
};

// The weapon part row of the weapon block kind with this id; throws std::invalid_argument naming
// an unknown id.
const WeaponPartValues& WeaponPartValuesOf(int blockId);
