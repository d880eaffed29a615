// `siege play --scene Battle --stage L-W --plan FILE`: a fight to look at in the window. The
// stage and the plan are checked before the scene opens; the fight saves nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "battle/plan/LaunchPlan.h"

namespace engine {
class Scene;
}

struct PlanPlayback {
  std::optional<LaunchPlan> plan;
};

// Sets the next battle's options for the stage (when given) and reads the plan (when given).
// Throws SimInputError for a bad stage or plan, or either of them outside the battle scene.
PlanPlayback PreparePlanPlayback(std::string_view sceneName, const std::string& stage,
                                 const std::string& planFile);
// Once the battle scene is loaded: adds the plan's player to it.
void StartPlanPlayback(engine::Scene& scene, const PlanPlayback& playback);
