// One launch of the catapult, and one carrier leaving its nose.
#pragma once

#include <memory>

#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Math.h"

struct ShootDto {
  std::shared_ptr<AbsUnitMeta> UnitMeta;
  // Unit length, z = 0.
  engine::Vector3 UnitVector;
  // False for an air launch.
  bool IsGround = true;
};

// What the carrier of one launch is given: it appears at Position turned to RotationZ and is
// pushed once by Force (continuous mode, one tick), which leaves a carrier of mass 1 at Velocity.
struct CarrierLaunchDto {
  ShootDto Shot;
  engine::Vector3 Position;
  float RotationZ = 0.0f;
  engine::Vector3 Force;
  engine::Vector3 Velocity;
};
