#include "battle/plan/DefaultPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "battle/catapult/CatapultMod.h"
#include "battle/catapult/HoldGauge.h"

namespace {

enum class Arc {
  // Comes down on the floor at the target x, in front of or inside the fortress.
  Land,
  // Flies into the fortress face at the target (x, y); the carrier breaks what it strikes.
  Face,
  // Rides a cloud at the target height.
  Air,
  // Tops out just under the ceiling: over the lower walls, toward the crystal.
  Over,
};

// One shot of the repeating pattern. Heights are above the floor.
struct Shot {
  Arc arc;
  float targetX;
  float height;
};

constexpr Shot PATTERN[] = {
    {Arc::Land, -2.0f, 0.0f}, {Arc::Air, 0.0f, 0.2f},   {Arc::Face, -1.0f, 1.5f},
    {Arc::Land, -3.5f, 0.0f}, {Arc::Over, 0.0f, 0.0f},  {Arc::Air, 0.0f, 2.5f},
    {Arc::Land, -2.5f, 0.0f}, {Arc::Face, -1.0f, 3.0f},
};

constexpr double FIRST_LAUNCH = 1.0;
// Launches spread over this span, no closer and no farther apart than the bounds.
constexpr double LAUNCH_SPAN = 150.0;
constexpr double MIN_GAP = 0.8;
constexpr double MAX_GAP = 3.0;
constexpr double AIR_HOLD = HoldGauge::MAX_TIME + 0.1;
// A carrier's radius and the room an Over shot keeps under the ceiling.
constexpr float CARRIER_CLEARANCE = 0.35f;
constexpr float CEILING_MARGIN = 0.8f;
// The release point lies this far from the nose along the aim: far enough that the aim does not
// hang on where exactly the nose is.
constexpr float AIM_REACH = 30.0f;

constexpr float DEGREES = 180.0f / std::numbers::pi_v<float>;

struct Launch {
  float speed;
  float gravity;  // positive
  engine::Vector2 nose;
};

// The flatter elevation (degrees above the leftward horizontal) whose flight passes through the
// point, if the launch speed reaches it.
std::optional<float> ElevationThrough(const Launch& launch, engine::Vector2 point) {
  const float dx = launch.nose.x - point.x;
  const float dy = point.y - launch.nose.y;
  const float v2 = launch.speed * launch.speed;
  const float g = launch.gravity;
  const float disc = v2 * v2 - g * (g * dx * dx + 2.0f * dy * v2);
  if (dx <= 0.0f || disc < 0.0f)
    return std::nullopt;
  return std::atan((v2 - std::sqrt(disc)) / (g * dx)) * DEGREES;
}

// Elevation whose air launch lets the unit go at the given height after `release` seconds.
float AirElevation(const Launch& launch, float height, float release) {
  const float rise = height - launch.nose.y + 0.5f * launch.gravity * release * release;
  return std::asin(std::clamp(rise / (launch.speed * release), -1.0f, 1.0f)) * DEGREES;
}

// Elevation whose flight tops out `apexY` high.
float ApexElevation(const Launch& launch, float apexY) {
  const float rise = std::max(0.0f, apexY - launch.nose.y);
  return std::asin(std::clamp(std::sqrt(2.0f * launch.gravity * rise) / launch.speed, 0.0f, 1.0f)) *
         DEGREES;
}

float Elevation(const Shot& shot, const Launch& launch, const AbsUnitMeta& meta,
                const DefaultPlanField& field) {
  const float overApex = field.ceilingY - CARRIER_CLEARANCE - CEILING_MARGIN;
  switch (shot.arc) {
    case Arc::Air:
      return AirElevation(launch, field.floorY + shot.height, meta.BulletMeta().LifeTimeForFly());
    case Arc::Over:
      return ApexElevation(launch, overApex);
    case Arc::Land:
    case Arc::Face: {
      const float y = field.floorY + std::max(shot.height, CARRIER_CLEARANCE);
      // A target out of reach is flown at along the Over arc instead: never higher.
      return ElevationThrough(launch, {shot.targetX, y}).value_or(ApexElevation(launch, overApex));
    }
  }
  return 0.0f;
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
    const Launch launch{CatapultMod::LaunchSpeed(meta.CatapultMeta()), -field.gravityY, field.nose};
    const float elevation = Elevation(shot, launch, meta, field) / DEGREES;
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
