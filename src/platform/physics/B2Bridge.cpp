/*
 * Converts collider shapes into Box2D shapes in a body's local frame and tests two shapes for
 * overlap by their distance.
 */
#include "platform/physics/B2Bridge.h"

#include <box2d/b2_distance.h>

namespace engine::b2bridge {

namespace {

b2DistanceProxy ProxyWithoutSkin(const b2Shape& shape) {
  b2DistanceProxy proxy;
  proxy.Set(&shape, 0);
  // Box2D gives polygons a thin skin that would report near misses as contact; a circle's radius
  // is its real size and stays.
  if (shape.GetType() == b2Shape::e_polygon)
    proxy.m_radius = 0.0f;
  return proxy;
}

}  // namespace

// Returns a reference into this buffer, so the next Build of the same kind overwrites it.
const b2Shape& ShapeBuffer::Build(const ColliderShape& shape, const b2Transform& frame) {
  b2Vec2 center = b2MulT(frame, ToB2(shape.center));
  if (shape.kind == ColliderShape::Kind::Circle) {
    circle_.m_p = center;
    circle_.m_radius = shape.radius;
    return circle_;
  }
  float angle = shape.angleDegrees * mathf::kDeg2Rad - frame.q.GetAngle();
  box_.SetAsBox(shape.halfExtents.x, shape.halfExtents.y, center, angle);
  return box_;
}

bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                   const b2Transform& xfB) {
  b2DistanceInput input;
  input.proxyA = ProxyWithoutSkin(a);
  input.proxyB = ProxyWithoutSkin(b);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  // Overlapping shapes have distance 0; the small margin absorbs rounding when they just touch.
  return output.distance < 10.0f * b2_epsilon;
}

}  // namespace engine::b2bridge
