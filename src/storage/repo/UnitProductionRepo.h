// The produced units, "unit_production" in private storage; an empty map when there is none.
#pragma once

#include "storage/db/Defaulted.h"
#include "storage/db/JsonDB.h"
#include "storage/entity/UnitProductionEntity.h"

class UnitProductionRepo : public Defaulted<JsonDB<UnitProductionDictEntity>> {
 public:
  static constexpr const char* FileName = "unit_production";
  std::string PathAttr() const override { return FileName; }
};
