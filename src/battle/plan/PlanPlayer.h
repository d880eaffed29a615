// Plays a launch plan in a running battle as a player would: once the battle is ready, at each
// step's time it selects the step's kind on the spawn panel, presses the tap surface at the
// release point, holds for the step's time and releases there.
#pragma once

#include <cstddef>
#include <optional>

#include "battle/plan/LaunchPlan.h"
#include "platform/core/Component.h"
#include "platform/core/Disposable.h"
#include "platform/core/Math.h"

namespace engine {
class Scene;
}
class CtpShootCtl;
class TapShootCtl;

class PlanPlayer : public engine::Component {
 public:
  // Without a plan, the default plan of the panel's production, aimed from the catapult's nose,
  // is made when the battle becomes ready.
  PlanPlayer(TapShootCtl& tapShootCtl, CtpShootCtl& ctpShootCtl, std::optional<LaunchPlan> plan);

  // Adds a player to the battle scene; throws std::out_of_range when the scene has no catapult or
  // tap surface.
  static PlanPlayer& Attach(engine::Scene& scene, std::optional<LaunchPlan> plan);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Steps pressed so far (skipped ones included).
  std::size_t StepsDone() const { return next_; }
  const std::optional<LaunchPlan>& Plan() const { return plan_; }

 private:
  void OnReady();
  double Elapsed() const;
  // Selects the step's kind and presses; false when the press was refused.
  bool Press(const LaunchStep& step);
  bool ShouldRelease(const LaunchStep& step) const;
  void Release(const LaunchStep& step);
  engine::Vector2 ScreenPoint(engine::Vector2 world) const;

  TapShootCtl* tapShootCtl_;
  CtpShootCtl* ctpShootCtl_;
  std::optional<LaunchPlan> plan_;
  std::optional<double> readyAt_;
  std::size_t next_ = 0;
  const LaunchStep* holding_ = nullptr;
  engine::Disposable readySubscription_;
};
