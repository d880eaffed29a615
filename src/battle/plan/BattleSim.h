// One battle headless, through the real "Battle" scene on virtual clocks: the same setup and
// seed give the same report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/plan/BattleRecorder.h"
#include "battle/plan/LaunchPlan.h"
#include "battle/scene/BattleOptions.h"

namespace engine {
class Engine;
}

struct SimSetup {
  // How the report names the battle ("2-7", or the fortress file).
  std::string label;
  BattleOptions options;
  // nullopt: the default plan of the production.
  std::optional<LaunchPlan> plan;
  std::uint32_t seed = 0;
  // Called after every frame (benchmarks look at the world there); may be empty.
  std::function<void(engine::Engine&)> afterFrame;
};

struct SimReport {
  std::string label;
  bool victory = false;
  int stars = 0;
  BattleFigures figures;

  // {"stage":..,"result":"victory"|"defeat","stars":..,"elapsedSeconds":..,"ticks":..,
  //  "launched":..,"unitsAlive":..,"crystalHp":..,"miniCrystalsDestroyed":..,"blocksDestroyed":..}
  std::string ToJsonLine() const;
};

// The battle could not be fought: the scene failed to prepare or never finished.
class SimError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Seconds of virtual time a battle may take, preparation included, before it counts as stuck.
inline constexpr double SIM_TIME_LIMIT = 240.0;

// Fights the battle to its end. Leaves BattleOptions as it found them. Throws SimError.
SimReport RunBattleSim(const SimSetup& setup);
