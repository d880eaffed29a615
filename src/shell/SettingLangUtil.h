// The chosen language, kept in the preferences as a number of the platform's system-language
// enumeration; the device's language counts while none was saved.
#pragma once

#include <functional>
#include <string_view>

class SettingLangUtil {
 public:
  static constexpr const char* KEY_LANG = "KEY_LANG";

  // Numbers of the platform's system-language enumeration.
  static constexpr int LANG_ENGLISH = 10;
  static constexpr int LANG_FRENCH = 14;
  static constexpr int LANG_JAPANESE = 22;
  static constexpr int LANG_UNKNOWN = 42;

  // The saved language, else the device's.
  static int Get();
  // Stores `lang` and flushes the preferences; throws std::invalid_argument for a number
  // outside the enumeration.
  static void Save(int lang);

  // The device's language: from LC_ALL, LC_MESSAGES or LANG unless a source was set.
  static int SystemLanguage();
  // Replaces where the device's language comes from (tests); empty: the environment again.
  static void SetSystemLanguageSource(std::function<int()> source);
  // "ja_JP.UTF-8" → LANG_JAPANESE, "fr_FR" → LANG_FRENCH, "C" → LANG_ENGLISH.
  static int LanguageOfLocale(std::string_view locale);
};
