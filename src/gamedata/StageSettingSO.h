// The authored list of the campaign's stages: each level with its number of waves. The stages
// are the pairs (Level, wave 1..MaxWave), in list order.
#pragma once

#include <vector>

struct MaxStageSetting {
  int Level = 0;
  int MaxWave = 0;
};

// One stage of the list.
struct StageNumber {
  int Level = 0;
  int Wave = 0;
};

struct StageSettingSO {
  std::vector<MaxStageSetting> MaxStageSettingList;

  // Every stage, in list order.
  std::vector<StageNumber> Stages() const;

  // The packaged list; throws naming the asset when it is missing or malformed.
  static StageSettingSO Load();
};
