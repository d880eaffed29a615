// The player's formations: slots of unit ids in formation order.
#pragma once

#include <vector>

#include "storage/json/JsonCodec.h"

struct FormationSlotEntity {
  // Positions in a formation, and positions per row.
  static constexpr int MAX_COUNT = 10;
  static constexpr int MAX_COL = 5;

  // One Barbarian.
  std::vector<int> IdList = {1};
};

struct FormationEntity {
  std::vector<FormationSlotEntity> Slots = {FormationSlotEntity{}};
};

template <>
struct JsonFields<FormationSlotEntity> {
  static constexpr auto Properties =
      std::make_tuple(Property("IdList", &FormationSlotEntity::IdList));
};
template <>
struct JsonFields<FormationEntity> {
  static constexpr auto Properties = std::make_tuple(Property("Slots", &FormationEntity::Slots));
};
