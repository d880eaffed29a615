/*
 * Keeps two volumes as float preferences, both going through one pair of helpers that take the
 * key.
 */
#include "storage/prefs/SettingPrefs.h"

#include "platform/core/Prefs.h"

namespace {

float GetVolume(const char* key) {
  return engine::Prefs::Get().GetFloat(key, SettingPrefs::DEFAULT_VOLUME);
}

// Stores the value as given, with no clamping to 0..1, and flushes at once.
void SaveVolume(const char* key, float value) {
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetFloat(key, value);
  prefs.Save();
}

}  // namespace

float SettingPrefs::GetBGMVolume() {
  return GetVolume(KEY_BGM_VOLUME);
}

float SettingPrefs::GetSEVolume() {
  return GetVolume(KEY_SE_VOLUME);
}

void SettingPrefs::SaveBGMVolume(float value) {
  SaveVolume(KEY_BGM_VOLUME, value);
}

void SettingPrefs::SaveSEVolume(float value) {
  SaveVolume(KEY_SE_VOLUME, value);
}
