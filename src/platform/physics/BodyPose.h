// Where a transform or a body stands in the plane: world position and z rotation.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace engine {

struct BodyPose {
  Vector2 position;
  float rotationDegrees = 0.0f;

  static BodyPose Of(const Transform& transform) {
    return {Vector2(transform.position()), transform.rotationZ()};
  }
  bool operator==(const BodyPose&) const = default;
};

}  // namespace engine
