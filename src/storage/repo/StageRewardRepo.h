// The packaged first-clear rewards, "stage_reward"; an empty table when the package lacks it.
#pragma once

#include "storage/db/Defaulted.h"
#include "storage/db/JsonAssetDB.h"
#include "storage/entity/StageRewardEntity.h"

class StageRewardRepo : public Defaulted<JsonAssetDB<StageRewardEntity>> {
 public:
  static constexpr const char* FileName = "stage_reward";
  std::string PathAttr() const override { return FileName; }
};
