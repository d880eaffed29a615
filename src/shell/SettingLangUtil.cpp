/*
 * Maps a locale string or a saved preference to a language number. Get prefers the saved number
 * and otherwise uses SystemLanguage, which asks the installed source or parses the environment's
 * locale through LanguageOfLocale. Chinese is handled apart from the code table because its number
 * depends on the script or region as well.
 */
#include "shell/SettingLangUtil.h"

#include <fmt/format.h>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Prefs.h"

namespace {

struct LanguageCode {
  std::string_view code;
  int lang;
};

// ISO 639-1 codes of the enumeration's languages.
constexpr LanguageCode LANGUAGE_CODES[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},  {"da", 8},
    {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24},
    {"lt", 25}, {"nb", 26}, {"nn", 26}, {"no", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30},
    {"sh", 31}, {"sr", 31}, {"hr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36},
    {"tr", 37}, {"uk", 38}, {"vi", 39},
};
constexpr int LANG_CHINESE_SIMPLIFIED = 40;
constexpr int LANG_CHINESE_TRADITIONAL = 41;

// A function-local static is built on first use, so a source can be set even during static
// initialization.
std::function<int()>& Source() {
  static std::function<int()> source;
  return source;
}

std::string_view LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, and the next name is tried. The returned
    // view points into the environment's own storage, so it must be used before the environment
    // changes.
    if (value && *value)
      return value;
  }
  return {};
}

// Searches the whole locale: "zh_TW.UTF-8" and "zh-Hant" give 41, while "zh_CN" and a bare "zh"
// give 40.
int ChineseOf(std::string_view locale) {
  bool traditional = locale.find("TW") != std::string_view::npos ||
                     locale.find("HK") != std::string_view::npos ||
                     locale.find("Hant") != std::string_view::npos;
  return traditional ? LANG_CHINESE_TRADITIONAL : LANG_CHINESE_SIMPLIFIED;
}

}  // namespace

int SettingLangUtil::Get() {
  // The fallback is an argument, so the device's language is worked out even when a number was
  // saved.
  return engine::Prefs::Get().GetInt(KEY_LANG, SystemLanguage());
}

void SettingLangUtil::Save(int lang) {
  if (lang < 0 || lang > LANG_UNKNOWN)
    throw std::invalid_argument(fmt::format("SettingLangUtil: no such language: {}", lang));
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(KEY_LANG, lang);
  prefs.Save();
}

int SettingLangUtil::SystemLanguage() {
  if (Source())
    return Source()();
  return LanguageOfLocale(LocaleFromEnvironment());
}

void SettingLangUtil::SetSystemLanguageSource(std::function<int()> source) {
  Source() = std::move(source);
}

int SettingLangUtil::LanguageOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX")
    return LANG_ENGLISH;
  // "pt_BR.UTF-8" is cut to "pt" and gives 28; without a separator the whole string is the code.
  // The match is case-sensitive.
  std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
  if (code == "zh")
    return ChineseOf(locale);
  for (const LanguageCode& known : LANGUAGE_CODES)
    if (known.code == code)
      return known.lang;
  return LANG_UNKNOWN;
}
