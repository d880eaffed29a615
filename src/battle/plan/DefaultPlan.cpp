#include "battle/plan/DefaultPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/catapult/CatapultMod.h"
#include "battle/catapult/HoldGauge.h"

namespace {

enum class Arc { Low, High, Air };

// One shot of the repeating pattern: where it should come down and how it flies.
struct Shot {
  float targetX;
  Arc arc;
};

// Front, back and middle of the fortress, lobs over its walls and flyers at the crystal.
constexpr Shot PATTERN[] = {
    {-3.0f, Arc::Low},  {-10.0f, Arc::High}, {-6.0f, Arc::Low},   {-14.0f, Arc::Air},
    {-8.0f, Arc::High}, {-2.0f, Arc::Low},   {-13.0f, Arc::High}, {-5.0f, Arc::Low},
};

constexpr double FIRST_LAUNCH = 1.0;
// Launches spread over this span, no closer and no farther apart than the bounds.
constexpr double LAUNCH_SPAN = 150.0;
constexpr double MIN_GAP = 0.8;
constexpr double MAX_GAP = 3.0;
// Flyers rise a little and ride on above the walls.
constexpr float AIR_ANGLE = 12.0f;
constexpr double AIR_HOLD = HoldGauge::MAX_TIME + 0.1;
// The release point lies this far from the nose along the aim.
constexpr float AIM_REACH = 4.0f;

float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Elevation above the horizontal (degrees) that lands a shot `distance` away at nose height.
float Elevation(const Shot& shot, float distance, float speed, float gravityY) {
  if (shot.arc == Arc::Air)
    return AIR_ANGLE;
  const float reach = std::clamp(distance * -gravityY / (speed * speed), 0.0f, 1.0f);
  const float low = 0.5f * std::asin(reach) * 180.0f / std::numbers::pi_v<float>;
  return shot.arc == Arc::Low ? low : 90.0f - low;
}

// Kinds taken in turn, each until its quantity runs out.
std::vector<const UnitProductionDto*> LaunchOrder(
    const std::vector<UnitProductionDto>& production) {
  std::vector<const UnitProductionDto*> order;
  for (int round = 0;; ++round) {
    const std::size_t before = order.size();
    for (const UnitProductionDto& kind : production)
      if (kind.UnitMeta && round < kind.Quantity)
        order.push_back(&kind);
    if (order.size() == before)
      return order;
  }
}

}  // namespace

LaunchPlan DefaultPlan(const std::vector<UnitProductionDto>& production,
                       const DefaultPlanField& field) {
  const std::vector<const UnitProductionDto*> order = LaunchOrder(production);
  const double gap =
      order.empty() ? 0.0
                    : std::clamp(LAUNCH_SPAN / static_cast<double>(order.size()), MIN_GAP, MAX_GAP);
  std::vector<LaunchStep> steps;
  steps.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const AbsUnitMeta& meta = *order[i]->UnitMeta;
    const Shot& shot = PATTERN[i % std::size(PATTERN)];
    const float speed = CatapultMod::LaunchSpeed(meta.CatapultMeta());
    const float elevation =
        Radians(Elevation(shot, field.nose.x - shot.targetX, speed, field.gravityY));
    const engine::Vector2 aim{-std::cos(elevation), std::sin(elevation)};
    steps.push_back({
        .t = FIRST_LAUNCH + gap * static_cast<double>(i),
        .unitId = meta.ID(),
        .point = {field.nose.x + aim.x * AIM_REACH, field.nose.y + aim.y * AIM_REACH},
        .hold = shot.arc == Arc::Air ? AIR_HOLD : 0.0,
    });
  }
  return LaunchPlan(std::move(steps));
}
