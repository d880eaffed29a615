// The small enumerations every battle object is described by. Their numbers are fixed.
#pragma once

#include <cstdint>

enum class Team : std::int32_t { Ally = 0, Enemy = 1 };

// Rules test for a crystal by the value 0.
enum class ObjType : std::int32_t {
  Crystal = 0,
  MiniCrystal = 1,
  Unit = 2,
  Block = 3,
  WeaponBlock = 4,
  ResourceBlock = 5,
};

// Weapon blocks aim only at objects in Default; the walking ninja is in Stealth.
enum class ObjState : std::int32_t { Default = 0, Stealth = 1 };
