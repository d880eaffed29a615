// The catapult's controller. For now: the unit kinds a self-firing catapult can be set up with.
#pragma once

#include <cstdint>

class CatapultCtl {
 public:
  // Not the unit meta IDs (those start at 1).
  enum class UnitType : std::int32_t {
    Barbarian = 0,
    Cannon = 1,
    Giant = 2,
    Healer = 3,
    Blocker = 4,
    Knight = 5,
    Yeti = 6,
    Heracles = 7,
    Ninja = 8,
    Goblin = 9,
  };
};
