// The scene's texts: picks the language, loads the scene's own table and the shared "all"
// table of that language, and answers lookups by key for the rest of the scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "shell/LocalizationTable.h"

class LocalizationCtl : public engine::Component {
 public:
  static constexpr const char* pathFormat = "Localization/{0}/{1}";
  static constexpr const char* LANG_JA = "lang_ja";
  static constexpr const char* LANG_EN = "lang_en";
  static constexpr const char* TABLE_ALL = "all";

  // The current scene's instance; null when there is none.
  static LocalizationCtl* Instance();

  // The text of `key`; a missing key is logged as a warning and comes back as it is.
  std::string Get(const std::string& key) const;
  // The entries of the text of `key`; throws std::out_of_range for a missing key.
  std::vector<std::string> GetArr(const std::string& key) const;

  // The language folder: "lang_en" until the language was picked.
  const std::string& lang() const { return lang_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetLang();
  void Load(const std::string& sceneName);
  const LocalizationTrans* Find(const std::string& key) const;

  std::string lang_ = LANG_EN;
  std::string sceneName_;
  std::optional<LocalizationTable> transDict_;  // none when both tables are missing
};
