// The selected stage of the campaign: a level (chapter) and a wave within it.
#pragma once

#include <string>

struct StagePrefsDto {
  int Level = 1;
  int Wave = 1;

  bool Equals(const StagePrefsDto& other) const;
  // "{Level}_{Wave}", e.g. "3_2": the key of the clear-data map and the stage reward table.
  std::string GetClearDataKeyName() const;

  // Moves to the stage after this one in `so.MaxStageSettingList` (entries with `Level` and
  // `MaxWave`, waves 1..MaxWave in list order); false, unchanged, when there is none.
  template <class StageSetting>
  bool SetNextStage(const StageSetting& so);
};

template <class StageSetting>
bool StagePrefsDto::SetNextStage(const StageSetting& so) {
  bool previousWasCurrent = false;
  for (const auto& setting : so.MaxStageSettingList) {
    for (int wave = 1; wave <= setting.MaxWave; ++wave) {
      StagePrefsDto position{setting.Level, wave};
      if (previousWasCurrent) {
        *this = position;
        return true;
      }
      previousWasCurrent = position.Equals(*this);
    }
  }
  return false;
}
