// The selected stage of the campaign: a level (chapter) and a wave within it.
#pragma once

#include <concepts>
#include <iterator>
#include <string>

// The stage table's shape: `MaxStageSettingList`, an ordered list of entries with `Level` and
// `MaxWave` (the number of waves of that level).
template <class T>
concept StageSettingTable = requires(const T& so) {
  { std::begin(so.MaxStageSettingList)->Level } -> std::convertible_to<int>;
  { std::begin(so.MaxStageSettingList)->MaxWave } -> std::convertible_to<int>;
};

struct StagePrefsDto {
  int Level = 1;
  int Wave = 1;

  bool Equals(const StagePrefsDto& other) const;
  // "{Level}_{Wave}", e.g. "3_2": the key of the clear-data map and the stage reward table.
  std::string GetClearDataKeyName() const;

  // Moves to the stage after this one, walking waves 1..MaxWave of each entry in list order;
  // false, unchanged, when there is none.
  template <StageSettingTable StageSetting>
  bool SetNextStage(const StageSetting& so);
};

template <StageSettingTable StageSetting>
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
