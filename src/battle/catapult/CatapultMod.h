// The catapult's aiming and launch rules, free of scene objects.
#pragma once

#include <vector>

#include "gamedata/catapults/AbsCatapultMeta.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Math.h"

class CatapultMod {
 public:
  // Straight up to straight down through the left: the aim never points right.
  static constexpr float MIN_ANGLE = 90.0f;
  static constexpr float MAX_ANGLE = 270.0f;
  static constexpr float INIT_ANGLE = 135.0f;
  // Spacing of the preview dots.
  static constexpr float TRACK_DOT_INTERVAL = 0.1f;
  // Side carriers of the goblin pattern, either side of the aim.
  static constexpr float GOBLIN_SPREAD_ANGLE = 15.0f;
  // Force applied in one 0.02 s physics step to a carrier of mass 1 per unit of launch speed.
  static constexpr int POWER_PER_SPEED = 50;

  // Counter-clockwise from +x in 0…360, clamped to the aim range; a null vector gives 0 before
  // the clamp.
  static float CalcAngle(engine::Vector2 direction);
  // Speed a carrier leaves the nose with.
  static float LaunchSpeed(const AbsCatapultMeta& catapult);
  // Times of the preview dots: 0.1 s apart, the last one at the flying unit's release time.
  static std::vector<float> TrackDotTimes(int dotCount, float lifeTimeForFly);
  // Where the preview dots of a launch from start along direction sit.
  static std::vector<engine::Vector3> TrackDotPositions(const AbsUnitMeta& meta,
                                                        engine::Vector3 start,
                                                        engine::Vector2 direction, int dotCount,
                                                        float gravityY);
  // The unit-length launch direction: the catapult's right axis turned to the aim angle.
  static engine::Vector3 UnitVector(engine::Vector2 rightAxis, float angle);
  // One direction per carrier of a launch, in launch order.
  static std::vector<engine::Vector3> LaunchDirections(AbsCatapultMeta::Type type,
                                                       engine::Vector3 unitVector);
  static engine::Vector2 RotateDegrees(engine::Vector2 v, float degrees);
};
