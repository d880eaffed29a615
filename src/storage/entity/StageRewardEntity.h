// The packaged first-clear gold of each stage, by stage key ("1_1").
#pragma once

#include <map>
#include <string>

#include "storage/json/JsonCodec.h"

struct StageRewardItemEntity {
  // -1 where the table has no entry.
  int Gold = -1;
};

struct StageRewardEntity {
  std::map<std::string, StageRewardItemEntity> Reward;

  // The entry of `stageKey`, or a default one (gold -1).
  StageRewardItemEntity RewardOf(const std::string& stageKey) const;
};

template <>
struct JsonFields<StageRewardItemEntity> {
  static constexpr auto Properties =
      std::make_tuple(Property("Gold", &StageRewardItemEntity::Gold));
};
template <>
struct JsonFields<StageRewardEntity> {
  static constexpr auto Properties =
      std::make_tuple(Property("Reward", &StageRewardEntity::Reward));
};
