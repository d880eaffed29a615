// The music and sound-effect volumes, as slider fractions from 0 to 1, kept in the preferences.
#pragma once

class SettingPrefs {
 public:
  static constexpr const char* KEY_BGM_VOLUME = "KEY_BGM_VOLUME";
  static constexpr const char* KEY_SE_VOLUME = "KEY_SE_VOLUME";
  // What the getters answer for a volume that was never set.
  static constexpr float DEFAULT_VOLUME = -1.0f;

  SettingPrefs() = delete;

  static float GetBGMVolume();
  static float GetSEVolume();
  // Write the volume and flush the preferences.
  static void SaveBGMVolume(float value);
  static void SaveSEVolume(float value);
};
