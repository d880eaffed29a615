/*
 * Returns a copy of a stage's reward; Gold -1 tells an unlisted stage from a listed reward of 0.
 */
#include "storage/entity/StageRewardEntity.h"

StageRewardItemEntity StageRewardEntity::RewardOf(const std::string& stageKey) const {
  auto found = Reward.find(stageKey);
  return found == Reward.end() ? StageRewardItemEntity{} : found->second;
}
