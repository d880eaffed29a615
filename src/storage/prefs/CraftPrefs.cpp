/*
 * Reads and writes the selected slot index as one integer preference, flushing on each save.
 */
#include "storage/prefs/CraftPrefs.h"

#include "platform/core/Prefs.h"

CraftPrefsDto CraftPrefs::Load() {
  return {engine::Prefs::Get().GetInt(KEY_CRAFT_INDEX, CraftPrefsDto{}.CraftIndex)};
}

void CraftPrefs::Save(const CraftPrefsDto& dto) {
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(KEY_CRAFT_INDEX, dto.CraftIndex);
  prefs.Save();
}
