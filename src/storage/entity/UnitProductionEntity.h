// How many units of each kind the player has produced for battle.
#pragma once

#include <map>

#include "storage/json/JsonCodec.h"

struct UnitProductionEntity {
  int UnitId = 0;
  int Quantity = 0;
};

// Unit id to its production; stored as an object keyed by the decimal unit id.
using UnitProductionDictEntity = std::map<int, UnitProductionEntity>;

template <>
struct JsonFields<UnitProductionEntity> {
  static constexpr auto Properties =
      std::make_tuple(Property("UnitId", &UnitProductionEntity::UnitId),
                      Property("Quantity", &UnitProductionEntity::Quantity));
};
