// Watches a battle scene for its result line: when the battle becomes ready it notes the clock,
// the units brought and the enemy pieces; when the battle ends it takes the figures at once,
// before the units vanish.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Disposable.h"

namespace engine {
class Scene;
}
class StageGenerator;
class UnitStatus;

struct BattleFigures {
  double elapsedSeconds = 0.0;
  // Physics ticks from the battle becoming ready to the tick that ended it.
  std::int64_t ticks = 0;
  int launched = 0;
  // Launched units still alive (a unit still in its carrier counts).
  int unitsAlive = 0;
  int crystalHp = 0;
  int miniCrystalsDestroyed = 0;
  int blocksDestroyed = 0;
};

class BattleRecorder : public engine::Component {
 public:
  // The generator may be absent (no pieces are counted).
  explicit BattleRecorder(StageGenerator* generator) : generator_(generator) {}

  // Adds a recorder to the battle scene.
  static BattleRecorder& Attach(engine::Scene& scene);

  void Start() override;
  void OnDestroy() override;

  bool IsReady() const { return readyAt_.has_value(); }
  // Set once the battle has ended.
  const std::optional<BattleFigures>& Figures() const { return figures_; }

 private:
  void OnReady();
  void OnEnd();
  static int UnitsLeftToLaunch();
  int CrystalHp() const;

  StageGenerator* generator_;
  std::optional<double> readyAt_;
  std::int64_t readyTick_ = 0;
  int broughtUnits_ = 0;
  std::weak_ptr<void> crystalAlive_;
  UnitStatus* crystalStatus_ = nullptr;
  std::optional<BattleFigures> figures_;
  engine::Disposable readySubscription_;
  engine::Disposable endSubscription_;
};
