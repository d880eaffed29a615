// The look of a carrier.
#pragma once

#include <cstdint>

// Thorn carriers use the thorn picture.
enum class BulletType : std::int32_t { Default = 0, Thorn = 1 };
