/*
 * Builds one dictionary per scene in Awake and publishes the instance only afterwards, so a throw
 * while loading leaves the previous instance pointer in place. Lookups all pass through Find,
 * which separates a missing key (null) from missing tables (an exception). Get and GetArr then
 * differ in how they treat the null.
 */
#include "shell/LocalizationCtl.h"

#include <fmt/format.h>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "shell/SettingLangUtil.h"

namespace {

LocalizationCtl* current = nullptr;

std::string MissingKeyMessage(const std::string& key) {
  return "key: " + key + " doesn't exist! please check it";
}

}  // namespace

LocalizationCtl* LocalizationCtl::Instance() {
  return current;
}

void LocalizationCtl::Awake() {
  SetLang();
  Load(engine::SceneManager::Get().activeScene().name());
  current = this;  // only once its tables are in
}

void LocalizationCtl::OnDestroy() {
  // A later instance may have taken over by now; its pointer must survive this one's destruction.
  if (current == this)
    current = nullptr;
}

void LocalizationCtl::SetLang() {
  // Any other setting keeps the LANG_EN default.
  if (SettingLangUtil::Get() == SettingLangUtil::LANG_JAPANESE)
    lang_ = LANG_JA;
}

void LocalizationCtl::Load(const std::string& sceneName) {
  sceneName_ = sceneName;
  transDict_.reset();
  // For scene "Battle" in English this tries Localization/lang_en/Battle, then
  // Localization/lang_en/all. Either may be absent, but a key in both makes the merge throw.
  for (const std::string& table : {sceneName, std::string(TABLE_ALL)}) {
    auto loaded = LoadLocalizationTable(fmt::format(pathFormat, lang_, table));
    if (!loaded)
      continue;
    if (transDict_)
      MergeLocalizationTable(*transDict_, *loaded);
    else
      transDict_ = std::move(loaded);
  }
}

std::string LocalizationCtl::Get(const std::string& key) const {
  if (const LocalizationTrans* trans = Find(key))
    return trans->Data;
  engine::log::Warn("{}", MissingKeyMessage(key));
  return key;
}

std::vector<std::string> LocalizationCtl::GetArr(const std::string& key) const {
  if (const LocalizationTrans* trans = Find(key))
    return trans->Entries();
  throw std::out_of_range(MissingKeyMessage(key));
}

const LocalizationTrans* LocalizationCtl::Find(const std::string& key) const {
  // Even Get throws here, since its fallback covers missing keys only.
  if (!transDict_)
    throw std::logic_error(
        fmt::format("key: {}: no text table for scene '{}' in {}", key, sceneName_, lang_));
  auto it = transDict_->find(key);
  return it == transDict_->end() ? nullptr : &it->second;
}
