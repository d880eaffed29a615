// The player's levels, "level" in private storage; a fresh LevelEntity when there is none.
#pragma once

#include "storage/db/Defaulted.h"
#include "storage/db/JsonDB.h"
#include "storage/entity/LevelEntity.h"

class LevelRepo : public Defaulted<JsonDB<LevelEntity>> {
 public:
  static constexpr const char* FileName = "level";
  std::string PathAttr() const override { return FileName; }
};
