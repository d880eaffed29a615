// What the next "Battle" scene fights, set before the scene loads. Every field left empty takes the
// player's own data: the chosen stage, its packaged fortress and levels, the stored production.
// Headless tools set it to fight a battle of their own through the real scene.
#pragma once

#include <optional>

#include "storage/entity/CraftEntity.h"
#include "storage/entity/LevelEntity.h"
#include "storage/entity/UnitProductionEntity.h"
#include "storage/prefs/StagePrefsDto.h"

struct BattleOptions {
  // The stage in place of StagePrefs.
  std::optional<StagePrefsDto> stage;
  // The defending fortress in place of the stage's packaged one.
  std::optional<CraftEntity> craft;
  // The defender's levels in place of the stage's level record.
  std::optional<LevelEntity> enemyLevels;
  // The units the player brings in place of the stored production.
  std::optional<UnitProductionDictEntity> production;
  // False: the outcome is only reported (BattleOutcome::Last), no clear record is saved and no
  // gold is paid.
  bool saveResult = true;
  // The camera's opening pan over the fortress and its following of the flying carrier. Unset:
  // only with a window, so a headless battle keeps its camera where the layout puts it.
  std::optional<bool> guideCamera;

  // The options the next battle scene reads.
  static BattleOptions& Current() {
    static BattleOptions current;
    return current;
  }
  static void Reset() { Current() = BattleOptions{}; }
};

// How the last battle of the scene ended, whatever its victory handler saved.
struct BattleOutcome {
  bool IsFinished = false;
  bool IsWin = false;
  // Stars of a victory: 1 plus one per destroyed mini crystal; 0 for a defeat.
  int Star = 0;

  static BattleOutcome& Last() {
    static BattleOutcome last;
    return last;
  }
};
