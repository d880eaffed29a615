/*
 * Checks the packaged data and gathers what it finds in one report, going on after a problem so
 * that a single run lists as many as possible. Run first parses the documents, then compares the
 * text tables, then goes through the stages. Exceptions from reading a document are turned into
 * problems where they occur, so one bad file doesn't stop the rest. Records come back as
 * optionals, and a check that depends on one that failed to load is skipped, since the failed load
 * is already in the report.
 */
#include "shell/DataCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "gamedata/BaseUnitMetaUtil.h"
#include "gamedata/blocks/BlockMetaFactory.h"
#include "platform/core/Files.h"
#include "shell/LKey.h"
#include "shell/LocalizationCtl.h"
#include "shell/LocalizationTable.h"
#include "shell/MsgConst.h"
#include "shell/SceneTransitionManager.h"
#include "storage/db/DocumentFile.h"
#include "storage/entity/CraftEntity.h"
#include "storage/entity/LevelEntity.h"
#include "storage/entity/LevelSheetEntity.h"
#include "storage/entity/StageRewardEntity.h"
#include "storage/json/StoreSerializer.h"

namespace fs = std::filesystem;

namespace {

// A packaged document's text, without its byte-order mark.
std::string ReadDocument(const fs::path& file) {
  // A file that can't be read becomes an empty text, which the JSON parser rejects, so the callers
  // that parse it report the file.
  return DocumentFile::ReadText(file.string(), false).value_or(std::string());
}

std::vector<fs::path> JsonFilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  // The directory iterator throws on a missing folder; here such a folder just yields no files.
  if (!fs::is_directory(dir))
    return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the order of the problems the same from
  // run to run.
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

// Reads one packaged record; a problem names the file when it is missing or unreadable.
template <class T>
std::optional<T> ReadRecord(const fs::path& root, const std::string& relative,
                            DataCheckReport& report) {
  fs::path file = root / relative;
  if (!fs::exists(file)) {
    report.problems.push_back({relative, "missing"});
    return std::nullopt;
  }
  try {
    std::optional<T> record = DeserializeFromStore<T>(ReadDocument(file));
    // With this, each path that returns no record has added a problem, so callers can skip a null
    // result without reporting it again.
    if (!record)
      report.problems.push_back({relative, "empty"});
    return record;
  } catch (const std::exception& e) {
    report.problems.push_back({relative, e.what()});
    return std::nullopt;
  }
}

struct StageId {
  int level;
  int wave;
  // Level 2, wave 3 gives "2_3", the form used both in the stage file names and for the reward
  // lookup.
  std::string Key() const { return fmt::format("{}_{}", level, wave); }
};

// Expands the settings into one entry per wave: a level whose MaxWave is 3 gives waves 1, 2 and 3,
// and a MaxWave of 0 gives none. If an entry is malformed, the stages collected before it are
// still returned and checked.
std::vector<StageId> StageList(const fs::path& root, DataCheckReport& report) {
  const std::string relative = "Settings/StageSetting.json";
  std::vector<StageId> stages;
  try {
    auto json = nlohmann::json::parse(ReadDocument(root / relative));
    for (const auto& entry : json.at("MaxStageSettingList"))
      for (int wave = 1; wave <= entry.at("MaxWave").get<int>(); ++wave)
        stages.push_back({entry.at("Level").get<int>(), wave});
  } catch (const std::exception& e) {
    report.problems.push_back({relative, e.what()});
  }
  return stages;
}

bool KnownBlock(int id) {
  for (int known : BlockMetaIds())
    if (known == id)
      return true;
  return false;
}

bool KnownUnit(int id) {
  // Built on the first call and kept, so the unit data isn't set up again for each id.
  static BaseUnitMetaUtil units;
  return units.AllDict().count(id) > 0;
}

// The level sheet rows a stage's enemy needs: every block kind of its fortress at the level the
// stage's record gives it, every unit the record names, and the three facilities.
void CheckLevelsOnSheet(const std::string& file, const StageLevelEntity& levels,
                        const CraftEntity& craft, const LevelSheetEntity& sheet,
                        DataCheckReport& report) {
  auto missing = [&](const std::string& what) {
    report.problems.push_back({file, fmt::format("the level sheet has no row for {}", what)});
  };
  // A set, because a fortress can hold many blocks of one kind and each kind needs only one
  // lookup. Kinds found only in the level record are added too.
  std::set<int> blocks;
  for (const CraftItemEntity& item : craft.CraftItems)
    blocks.insert(item.Id);
  for (const auto& [id, level] : levels.Block)
    blocks.insert(id);
  // Ids that aren't known at all are passed over here, since CheckIdsExist reports them; otherwise
  // one bad id would also show up as a missing row.
  for (int id : blocks)
    if (KnownBlock(id) && !sheet.GetBlockMeta(id, levels.GetBlockLevel(id)))
      missing(fmt::format("block {} at level {}", id, levels.GetBlockLevel(id)));
  for (const auto& [id, level] : levels.Unit)
    if (KnownUnit(id) && !sheet.GetUnitMeta(id, level))
      missing(fmt::format("unit {} at level {}", id, level));
  auto facility = [&](const char* name, const std::optional<LevelSheetEntity::LevelTable>& table,
                      int level) {
    // A table absent from the sheet counts the same as a table without the level's row.
    if (!table || !table->count(level))
      missing(fmt::format("the {} at level {}", name, level));
  };
  facility("crystal", sheet.Crystal, levels.Crystal);
  facility("building materials", sheet.BuildingMaterials, levels.BuildingMaterials);
  facility("unit production", sheet.UnitProduction, levels.UnitProduction);
}

// Reports ids from the stage's two records that the game data doesn't define. Craft items are
// checked one by one, so an unknown block placed three times gives three problems.
void CheckIdsExist(const std::string& file, const StageLevelEntity& levels,
                   const CraftEntity& craft, DataCheckReport& report) {
  for (const CraftItemEntity& item : craft.CraftItems)
    if (!KnownBlock(item.Id))
      report.problems.push_back({file, fmt::format("unknown block id {}", item.Id)});
  for (const auto& [id, level] : levels.Block)
    if (!KnownBlock(id))
      report.problems.push_back({file, fmt::format("unknown block id {}", id)});
  for (const auto& [id, level] : levels.Unit)
    if (!KnownUnit(id))
      report.problems.push_back({file, fmt::format("unknown unit id {}", id)});
}

using TextKeys = std::map<std::string, std::map<std::string, std::set<std::string>>>;

// Every key the code names has a text in each language, in the shared table or a scene's.
void CheckCodeKeys(TextKeys& keys, DataCheckReport& report) {
  std::vector<std::string> codeKeys(std::begin(LKey::ALL), std::end(LKey::ALL));
  codeKeys.insert(codeKeys.end(), std::begin(MsgConst::ALL), std::end(MsgConst::ALL));
  for (const char* lang : {LocalizationCtl::LANG_EN, LocalizationCtl::LANG_JA}) {
    for (const std::string& key : codeKeys) {
      bool found = false;
      // The index operator adds an empty entry for a language of which no table was loaded, so
      // each code key is then reported as having no text in it.
      for (const auto& [table, names] : keys[lang])
        found = found || names.count(key) > 0;
      if (!found)
        report.problems.push_back({fmt::format("Localization/{}/all.json", lang),
                                   fmt::format("key '{}' used by the code has no text", key)});
    }
  }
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
  // An empty std::function throws when called, and the progress callback is empty by default.
  auto step = [&](const char* name) {
    if (progress)
      progress(name);
  };
  // Stops at once with a single problem; going on would report each expected file under the
  // missing folder.
  if (!fs::is_directory(root_)) {
    report.problems.push_back({root_.string(), "the assets folder does not exist"});
    return report;
  }
  step("documents");
  CheckDocumentsParse(report);
  step("text tables");
  CheckTextTables(report);
  step("stages");
  CheckStages(report);
  return report;
}

void DataCheck::CheckDocumentsParse(DataCheckReport& report) const {
  for (const char* folder : {"Storage", "Localization"}) {
    for (const fs::path& file : JsonFilesUnder(root_ / folder)) {
      // Counted before parsing, so the total includes documents that fail.
      ++report.documents;
      std::string relative = fs::relative(file, root_).string();
      try {
        // Only the syntax matters here, so the result is dropped; the later checks read the
        // content.
        auto parsed = nlohmann::json::parse(ReadDocument(file));
        (void)parsed;
      } catch (const std::exception& e) {
        report.problems.push_back({relative, fmt::format("does not parse: {}", e.what())});
      }
    }
  }
}

// Loads the tables of both languages into one map first, then compares: scene tables against the
// shared one, the code's keys against all tables of a language, and English against Japanese.
void DataCheck::CheckTextTables(DataCheckReport& report) const {
  // language → table → keys
  TextKeys keys;
  for (const char* lang : {LocalizationCtl::LANG_EN, LocalizationCtl::LANG_JA}) {
    for (const std::string& table : TableNames()) {
      fs::path file = root_ / "Localization" / lang / (table + ".json");
      // A missing table isn't a problem by itself. If the other language has it, the comparison
      // below reports its keys one by one; if neither has it, only keys named by the code can
      // reveal the gap.
      if (!fs::exists(file))
        continue;
      std::string relative = fs::relative(file, root_).string();
      try {
        LocalizationTable parsed = ParseLocalizationTable(ReadDocument(file), relative);
        // Reached only after a successful parse, so a table that fails has no keys here and is
        // treated as empty by the comparisons below.
        auto& names = keys[lang][table];
        for (const auto& [key, trans] : parsed)
          names.insert(key);
      } catch (const std::exception& e) {
        report.problems.push_back({relative, e.what()});
      }
    }
  }
  for (auto& [lang, tables] : keys) {
    // Creates an empty shared table if none was loaded, before the loop over the same map begins.
    // The reference stays valid because inserting into a std::map doesn't move its elements.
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
  CheckCodeKeys(keys, report);
  auto& en = keys[LocalizationCtl::LANG_EN];
  auto& ja = keys[LocalizationCtl::LANG_JA];
  for (const std::string& table : TableNames()) {
    const auto& a = en[table];
    const auto& b = ja[table];
    // Counts the English side only, so a key with both texts counts once and a key with just a
    // Japanese text isn't counted.
    report.textKeys += static_cast<int>(a.size());
    // The comparison runs once in each direction, and the problem names the file that lacks the
    // key, not the one that has it.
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

// Loads the two records shared by the stages once, then checks each stage's own pair of files
// against them. Without the sheet or the rewards, the checks that need them are left out and the
// others still run.
void DataCheck::CheckStages(DataCheckReport& report) const {
  constexpr std::size_t kMiniCrystals = 2;
  auto sheet = ReadRecord<LevelSheetEntity>(root_, "Storage/level_sheet.json", report);
  auto rewards = ReadRecord<StageRewardEntity>(root_, "Storage/stage_reward.json", report);
  if (sheet) {
    for (const auto& [id, rows] : sheet->Block)
      if (!KnownBlock(id))
        report.problems.push_back(
            {"Storage/level_sheet.json", fmt::format("unknown block id {}", id)});
    for (const auto& [id, rows] : sheet->Unit)
      if (!KnownUnit(id))
        report.problems.push_back(
            {"Storage/level_sheet.json", fmt::format("unknown unit id {}", id)});
  }
  for (const StageId& stage : StageList(root_, report)) {
    ++report.stages;
    std::string levelFile = fmt::format("Storage/Stages/level_{}.json", stage.Key());
    std::string craftFile = fmt::format("Storage/Stages/craft_{}.json", stage.Key());
    auto levels = ReadRecord<StageLevelEntity>(root_, levelFile, report);
    auto craft = ReadRecord<CraftEntity>(root_, craftFile, report);
    if (craft && craft->MiniCrystals.size() < kMiniCrystals)
      report.problems.push_back(
          {craftFile, fmt::format("{} mini crystals, at least {} needed",
                                  craft->MiniCrystals.size(), kMiniCrystals)});
    // A negative Gold is taken as the sign that the stage has no reward; a reward of 0 passes.
    if (rewards && rewards->RewardOf(stage.Key()).Gold < 0)
      report.problems.push_back(
          {"Storage/stage_reward.json",
           fmt::format("no first-clear reward for stage {}-{}", stage.level, stage.wave)});
    // Both records are needed from here on, because the block kinds to check come from the craft
    // record and their levels from the level record.
    if (levels && craft) {
      CheckIdsExist(craftFile, *levels, *craft, report);
      if (sheet)
        CheckLevelsOnSheet(levelFile, *levels, *craft, *sheet, report);
    }
  }
}
