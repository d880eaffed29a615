/*
 * Stores the selected stage as two integer preferences that one save flushes together.
 */
#include "storage/prefs/StagePrefs.h"

#include "platform/core/Prefs.h"

StagePrefsDto StagePrefs::Load() {
  const engine::Prefs& prefs = engine::Prefs::Get();
  // Each key falls back separately: a missing wave reads as 1 beside a saved level.
  StagePrefsDto defaults;
  return {prefs.GetInt(KEY_STAGE_LEVEL, defaults.Level),
          prefs.GetInt(KEY_STAGE_WAVE, defaults.Wave)};
}

void StagePrefs::Save(const StagePrefsDto& dto) {
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(KEY_STAGE_LEVEL, dto.Level);
  prefs.SetInt(KEY_STAGE_WAVE, dto.Wave);
  prefs.Save();
}
