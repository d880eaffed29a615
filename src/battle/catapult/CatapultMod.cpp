/*
 * Turns an aim vector into an angle, preview dots and launch directions, holding no state. The
 * preview combines CalcAngle, LaunchSpeed and TrackDotTimes, and evaluates BulletTrack once per
 * dot.
 */
#include "battle/catapult/CatapultMod.h"

#include <algorithm>
#include <cmath>

#include "battle/catapult/BulletTrack.h"

namespace {

constexpr double kTinyLength = 1e-15;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

}  // namespace

// (-1, 1) gives 135. (1, 1) gives 45 and is raised to 90, (1, -1) gives 315 and is lowered to 270,
// and a null vector ends at 90.
float CatapultMod::CalcAngle(engine::Vector2 direction) {
  double length = std::hypot(static_cast<double>(direction.x), static_cast<double>(direction.y));
  double angle = 0.0;
  if (length >= kTinyLength) {
    // Rounding could push the quotient just past 1, where acos returns NaN.
    double cosine = std::clamp(direction.x / length, -1.0, 1.0);
    angle = std::acos(cosine) * kRadToDeg;
    // acos covers only 0 to 180, so directions pointing down are mirrored into the lower half.
    if (direction.y < 0.0f)
      angle = 360.0 - angle;
  }
  return engine::mathf::Clamp(static_cast<float>(angle), MIN_ANGLE, MAX_ANGLE);
}

float CatapultMod::LaunchSpeed(const AbsCatapultMeta& catapult) {
  return static_cast<float>(catapult.Power() / POWER_PER_SPEED);
}

std::vector<float> CatapultMod::TrackDotTimes(int dotCount, float lifeTimeForFly) {
  std::vector<float> times;
  for (int k = 1; k <= dotCount; ++k)
    times.push_back(TRACK_DOT_INTERVAL * static_cast<float>(k));
  // The last dot leaves the even spacing: three dots with a release time of 1.5 fall at 0.1, 0.2
  // and 1.5. A count of zero or less gives an empty list.
  if (!times.empty())
    times.back() = lifeTimeForFly;
  return times;
}

std::vector<engine::Vector3> CatapultMod::TrackDotPositions(const AbsUnitMeta& meta,
                                                            engine::Vector3 start,
                                                            engine::Vector2 direction, int dotCount,
                                                            float gravityY) {
  float angle = CalcAngle(direction);
  float speed = LaunchSpeed(meta.CatapultMeta());
  // Only the y formula takes this vertical part; x gets the full speed.
  float speedY = BulletTrack::GetInitVeclocityY(speed, angle);
  std::vector<engine::Vector3> dots;
  for (float t : TrackDotTimes(dotCount, meta.BulletMeta().LifeTimeForFly()))
    dots.emplace_back(BulletTrack::GetBulletTrackX(speed, angle, t, start.x),
                      BulletTrack::GetBulletTrackY(speedY, angle, t, start.y, gravityY), start.z);
  return dots;
}

engine::Vector3 CatapultMod::UnitVector(engine::Vector2 rightAxis, float angle) {
  return RotateDegrees(rightAxis.Normalized(), angle);
}

std::vector<engine::Vector3> CatapultMod::LaunchDirections(AbsCatapultMeta::Type type,
                                                           engine::Vector3 unitVector) {
  if (type != AbsCatapultMeta::Type::Goblin)
    return {unitVector};
  std::vector<engine::Vector3> directions;
  // An aim of 135 degrees gives 120, 135 and 150, in that order.
  for (float spread : {-GOBLIN_SPREAD_ANGLE, 0.0f, GOBLIN_SPREAD_ANGLE})
    directions.emplace_back(RotateDegrees(unitVector, spread));
  return directions;
}

// Counter-clockwise for positive degrees and length-preserving: (1, 0) turned by 90 becomes (0,
// 1).
engine::Vector2 CatapultMod::RotateDegrees(engine::Vector2 v, float degrees) {
  float radians = degrees * engine::mathf::kDeg2Rad;
  float c = std::cos(radians);
  float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
