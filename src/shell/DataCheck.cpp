#include "shell/DataCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Files.h"
#include "shell/LocalizationCtl.h"
#include "shell/LocalizationTable.h"
#include "shell/SceneTransitionManager.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string WithoutBom(std::string text) {
  if (text.compare(0, kBom.size(), kBom) == 0)
    text.erase(0, kBom.size());
  return text;
}

std::vector<fs::path> JsonFilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir))
    return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

const std::vector<std::string>& TableNames() {
  static const std::vector<std::string> names = {LocalizationCtl::TABLE_ALL,
                                                 SceneTransitionManager::SCENE_START,
                                                 SceneTransitionManager::SCENE_HOME,
                                                 SceneTransitionManager::SCENE_STAGE_SELECT,
                                                 SceneTransitionManager::SCENE_BATTLE,
                                                 SceneTransitionManager::SCENE_BATTLE_ONLINE,
                                                 SceneTransitionManager::SCENE_SELF_BATTLE,
                                                 SceneTransitionManager::SCENE_CRAFT,
                                                 SceneTransitionManager::SCENE_FORMATION};
  return names;
}

}  // namespace

std::string DataCheckReport::Summary() const {
  std::string outcome =
      clean() ? "no problems"
              : fmt::format("{} problem{}", problems.size(), problems.size() == 1 ? "" : "s");
  return fmt::format("checked {} documents, {} stages, {} text keys: {}", documents, stages,
                     textKeys, outcome);
}

DataCheck::DataCheck(fs::path assetsRoot) : root_(std::move(assetsRoot)) {}

DataCheckReport DataCheck::Run(const Progress& progress) const {
  DataCheckReport report;
  auto step = [&](const char* name) {
    if (progress)
      progress(name);
  };
  if (!fs::is_directory(root_)) {
    report.problems.push_back({root_.string(), "the assets folder does not exist"});
    return report;
  }
  step("documents");
  CheckDocumentsParse(report);
  step("text tables");
  CheckTextTables(report);
  return report;
}

void DataCheck::CheckDocumentsParse(DataCheckReport& report) const {
  for (const char* folder : {"Storage", "Localization"}) {
    for (const fs::path& file : JsonFilesUnder(root_ / folder)) {
      ++report.documents;
      std::string relative = fs::relative(file, root_).string();
      try {
        auto parsed = nlohmann::json::parse(WithoutBom(engine::Files::ReadFile(file)));
        (void)parsed;
      } catch (const std::exception& e) {
        report.problems.push_back({relative, fmt::format("does not parse: {}", e.what())});
      }
    }
  }
}

void DataCheck::CheckTextTables(DataCheckReport& report) const {
  // language → table → keys
  std::map<std::string, std::map<std::string, std::set<std::string>>> keys;
  for (const char* lang : {LocalizationCtl::LANG_EN, LocalizationCtl::LANG_JA}) {
    for (const std::string& table : TableNames()) {
      fs::path file = root_ / "Localization" / lang / (table + ".json");
      if (!fs::exists(file))
        continue;
      std::string relative = fs::relative(file, root_).string();
      try {
        LocalizationTable parsed =
            ParseLocalizationTable(WithoutBom(engine::Files::ReadFile(file)), relative);
        auto& names = keys[lang][table];
        for (const auto& [key, trans] : parsed)
          names.insert(key);
      } catch (const std::exception& e) {
        report.problems.push_back({relative, e.what()});
      }
    }
  }
  for (auto& [lang, tables] : keys) {
    const auto& shared = tables[LocalizationCtl::TABLE_ALL];
    for (const auto& [table, names] : tables) {
      if (table == LocalizationCtl::TABLE_ALL)
        continue;
      for (const std::string& key : names)
        if (shared.count(key))
          report.problems.push_back({fmt::format("Localization/{}/{}.json", lang, table),
                                     fmt::format("key '{}' is also in the \"all\" table", key)});
    }
  }
  auto& en = keys[LocalizationCtl::LANG_EN];
  auto& ja = keys[LocalizationCtl::LANG_JA];
  for (const std::string& table : TableNames()) {
    const auto& a = en[table];
    const auto& b = ja[table];
    report.textKeys += static_cast<int>(a.size());
    for (const std::string& key : a)
      if (!b.count(key))
        report.problems.push_back({fmt::format("Localization/lang_ja/{}.json", table),
                                   fmt::format("key '{}' has no Japanese text", key)});
    for (const std::string& key : b)
      if (!a.count(key))
        report.problems.push_back({fmt::format("Localization/lang_en/{}.json", table),
                                   fmt::format("key '{}' has no English text", key)});
  }
}
