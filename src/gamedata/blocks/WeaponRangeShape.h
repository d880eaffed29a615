// The shape of the area a weapon block covers. The numbers are stored in level rows.
#pragma once

#include <cstdint>

enum class WeaponRangeShape : std::int32_t { Circle = 0, Box = 1 };
