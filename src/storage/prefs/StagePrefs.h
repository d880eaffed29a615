// The selected stage, kept in the preferences.
#pragma once

#include "storage/prefs/StagePrefsDto.h"

class StagePrefs {
 public:
  static constexpr const char* KEY_STAGE_LEVEL = "KEY_STAGE_LEVEL";
  static constexpr const char* KEY_STAGE_WAVE = "KEY_STAGE_WAVE";

  StagePrefs() = delete;

  // Stage 1-1 while none was saved.
  static StagePrefsDto Load();
  // Writes both keys and flushes the preferences.
  static void Save(const StagePrefsDto& dto);
};
