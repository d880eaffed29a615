// Private to the physics .cpp files: conversions between engine values and Box2D's.
#pragma once

#include <box2d/box2d.h>

#include "platform/core/Math.h"
#include "platform/physics/BodyPose.h"
#include "platform/physics/ColliderShape.h"

namespace engine::b2bridge {

inline b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}
inline b2Transform ToB2(const BodyPose& pose) {
  return b2Transform(ToB2(pose.position), b2Rot(pose.rotationDegrees * mathf::kDeg2Rad));
}

// A Box2D shape built from a world-space shape, placed relative to a frame.
class ShapeBuffer {
 public:
  const b2Shape& Build(const ColliderShape& shape, const b2Transform& frame);

 private:
  b2PolygonShape box_;
  b2CircleShape circle_;
};

// Exact overlap of two shapes: the skin Box2D puts around polygons does not count.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                   const b2Transform& xfB);

}  // namespace engine::b2bridge
