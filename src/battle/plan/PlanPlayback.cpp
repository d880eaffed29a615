/*
 * Checks and stores what a watched battle needs, then attaches the plan's player.
 * PreparePlanPlayback has to run before the battle takes up BattleOptions, while StartPlanPlayback
 * needs the scene already loaded.
 */
#include "battle/plan/PlanPlayback.h"

#include "battle/plan/PlanPlayer.h"
#include "battle/plan/SimInputs.h"
#include "battle/scene/BattleOptions.h"

namespace {

constexpr std::string_view BATTLE_SCENE = "Battle";

}  // namespace

PlanPlayback PreparePlanPlayback(std::string_view sceneName, const std::string& stage,
                                 const std::string& planFile) {
  PlanPlayback playback;
  // With neither input given, BattleOptions stays untouched, so an ordinary battle keeps its own
  // save setting.
  if (stage.empty() && planFile.empty())
    return playback;
  if (sceneName != BATTLE_SCENE)
    throw SimInputError("--stage and --plan need --scene Battle");
  SimInputs inputs;
  inputs.stage = stage;
  inputs.planFile = planFile;
  if (stage.empty()) {
    // The chosen stage of the player's own data.
    if (!planFile.empty())
      playback.plan = LaunchPlan::Load(planFile, &LaunchPlan::IsAllyUnit);
  } else {
    // This throws on bad input before any option is written, so a refused stage leaves
    // BattleOptions as it was.
    SimSetup setup = ResolveSimInputs(inputs);
    BattleOptions::Current().stage = setup.options.stage;
    BattleOptions::Current().production = setup.options.production;
    playback.plan = std::move(setup.plan);
  }
  BattleOptions::Current().saveResult = false;
  return playback;
}

void StartPlanPlayback(engine::Scene& scene, const PlanPlayback& playback) {
  if (playback.plan)
    PlanPlayer::Attach(scene, *playback.plan);
}
