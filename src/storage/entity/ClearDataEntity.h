// One cleared stage: the best number of stars earned on it.
#pragma once

#include "storage/json/JsonCodec.h"

struct ClearDataEntity {
  int Star = 0;
};

template <>
struct JsonFields<ClearDataEntity> {
  static constexpr auto Properties = std::make_tuple(Property("Star", &ClearDataEntity::Star));
};
