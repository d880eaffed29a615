/*
 * Turns command-line inputs into a complete battle setup, or throws SimInputError at the first one
 * that cannot be used. ResolveSimInputs settles the defender first, then checks the stored levels,
 * then picks the production and finally reads the plan. The helpers translate storage and plan
 * errors into SimInputError, adding which input was at fault. Metadata registries supply the known
 * block and unit ids.
 */
#include "battle/plan/SimInputs.h"

#include <charconv>
#include <utility>

#include "gamedata/MetaDto.h"
#include "gamedata/UnitProductionMeta.h"
#include "storage/db/DocumentFile.h"
#include "storage/entity/CraftEntity.h"
#include "storage/entity/LevelEntity.h"
#include "storage/entity/UnitProductionEntity.h"
#include "storage/repo/EnemyCraftRepo.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/UnitProductionRepo.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  throw SimInputError(message);
}

// The whole text must be one number of at least 1. "12a" stops before the end, an empty text or a
// value too large for int gives an error, and "0" falls below the minimum; all yield nullopt.
std::optional<int> PositiveNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1)
    return std::nullopt;
  return value;
}

// The record in the file; `what` names its kind in messages.
template <class T>
T ReadRecord(const std::string& path, const char* what) {
  // A missing file and an empty one get separate messages. The handler below catches only
  // DocumentError, so the SimInputError thrown by Fail inside the block passes through unchanged.
  try {
    std::optional<std::string> text = DocumentFile::ReadText(path, false);
    if (!text)
      Fail(std::string(what) + " " + path + ": no such file");
    std::optional<T> record = DocumentFile::Parse<T>(path, *text);
    if (!record)
      Fail(std::string(what) + " " + path + ": empty file");
    return *record;
  } catch (const DocumentError& error) {
    Fail(std::string(what) + " " + error.what());
  }
}

void CheckStageExists(const StagePrefsDto& stage, const std::string& label) {
  try {
    // The fortress is loaded only to see that it exists and can be read; the result is dropped,
    // and the setup carries just the level and wave.
    if (!EnemyCraftRepo(stage).Load())
      Fail("unknown stage " + label);
  } catch (const DocumentError& error) {
    Fail(std::string("stage ") + label + ": " + error.what());
  }
}

void CheckBlockIds(const CraftEntity& craft, const std::string& path) {
  const auto& blocks = EnemyMeta::Instance().MetaDto()->BlockMetaUtil.AllDict();
  for (const CraftItemEntity& item : craft.CraftItems)
    if (!blocks.contains(item.Id))
      Fail("fortress " + path + ": unknown block id " + std::to_string(item.Id));
}

void CheckProduction(const UnitProductionDictEntity& production, const std::string& source) {
  for (const auto& [unitId, entry] : production) {
    if (!LaunchPlan::IsAllyUnit(unitId))
      Fail("production " + source + ": unknown unit id " + std::to_string(unitId));
    // Zero is accepted: a kind may be listed with nothing in stock.
    if (entry.Quantity < 0)
      Fail("production " + source + ": negative quantity for unit " + std::to_string(unitId));
  }
}

// The stored production, else the first-run stock of barbarians.
UnitProductionDictEntity StoredProduction() {
  UnitProductionRepo repo;
  // Existence is tested first so that only an absent file leads to the default stock. A file that
  // is there but cannot be read is an error, not a silent fallback.
  if (!repo.ExistsFile())
    return {{AbsUnitMeta::ID_BARBARIAN,
             {AbsUnitMeta::ID_BARBARIAN, UnitProductionMeta::DEFAULT_QUANTITY}}};
  try {
    return repo.LoadRecord();
  } catch (const DocumentError& error) {
    Fail(std::string("stored production: ") + error.what());
  }
}

// The battle also reads the player's level record; one that cannot be read is refused here, by
// name, rather than failing the battle's preparation.
void CheckStoredLevels() {
  try {
    LevelRepo().Load();
  } catch (const DocumentError& error) {
    Fail(std::string("stored levels: ") + error.what());
  }
}

void ResolveDefender(const SimInputs& inputs, SimSetup& setup) {
  // Exactly one of the two must be given, so the branches below can rely on the other being empty.
  if (!inputs.stage.empty() && !inputs.craftFile.empty())
    Fail("--stage and --craft exclude each other");
  if (inputs.stage.empty() && inputs.craftFile.empty())
    Fail("give --stage L-W or --craft FILE");
  if (!inputs.stage.empty()) {
    std::optional<StagePrefsDto> stage = ParseStageLabel(inputs.stage);
    if (!stage)
      Fail("unknown stage " + inputs.stage + " (expected LEVEL-WAVE, e.g. 1-3)");
    CheckStageExists(*stage, inputs.stage);
    setup.label = inputs.stage;
    setup.options.stage = *stage;
  } else {
    CraftEntity craft = ReadRecord<CraftEntity>(inputs.craftFile, "fortress");
    CheckBlockIds(craft, inputs.craftFile);
    setup.label = inputs.craftFile;
    setup.options.craft = std::move(craft);
    // A lone fortress has no stage to take levels from, so an empty level record is set explicitly
    // instead of leaving the option unset.
    setup.options.enemyLevels = StageLevelEntity{};
  }
  // This comes after both branches so that a levels file wins in either case, replacing the empty
  // record set for a fortress file.
  if (!inputs.enemyLevelsFile.empty())
    setup.options.enemyLevels = ReadRecord<StageLevelEntity>(inputs.enemyLevelsFile, "levels");
}

}  // namespace

// The text is split at the first dash. "1-2-3" gives "1" and "2-3", and the second part is refused
// because its number ends before the text does; "-3" fails on its empty level.
std::optional<StagePrefsDto> ParseStageLabel(std::string_view label) {
  const std::size_t dash = label.find('-');
  if (dash == std::string_view::npos)
    return std::nullopt;
  std::optional<int> level = PositiveNumber(label.substr(0, dash));
  std::optional<int> wave = PositiveNumber(label.substr(dash + 1));
  if (!level || !wave)
    return std::nullopt;
  return StagePrefsDto{.Level = *level, .Wave = *wave};
}

SimSetup ResolveSimInputs(const SimInputs& inputs) {
  SimSetup setup;
  setup.seed = inputs.seed;
  setup.options.saveResult = false;
  ResolveDefender(inputs, setup);
  CheckStoredLevels();
  if (inputs.productionFile.empty()) {
    setup.options.production = StoredProduction();
  } else {
    setup.options.production =
        ReadRecord<UnitProductionDictEntity>(inputs.productionFile, "production");
    CheckProduction(*setup.options.production, inputs.productionFile);
  }
  if (!inputs.planFile.empty()) {
    try {
      // The plan's own error type is converted here, so a caller handles a bad plan like any other
      // bad input.
      setup.plan = LaunchPlan::Load(inputs.planFile, &LaunchPlan::IsAllyUnit);
    } catch (const PlanError& error) {
      Fail(error.what());
    }
  }
  return setup;
}
