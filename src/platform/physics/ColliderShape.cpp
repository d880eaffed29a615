/*
 * Builds world-space boxes and circles and answers geometric questions about them without Box2D.
 * Contains rests on ClosestPoint handing back its argument unchanged for a point inside.
 */
#include "platform/physics/ColliderShape.h"

#include <cmath>

namespace engine {

namespace {

Vector2 Rotate(Vector2 v, float cs, float sn) {
  return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

}  // namespace

ColliderShape ColliderShape::Box(Vector2 center, Vector2 size, float angleDegrees) {
  ColliderShape shape;
  shape.kind = Kind::Box;
  shape.center = center;
  shape.angleDegrees = angleDegrees;
  // Size (4, -2) gives half extents (2, 1); ClosestPoint needs them non-negative to clamp between
  // -half and +half.
  shape.halfExtents = {std::fabs(size.x) / 2.0f, std::fabs(size.y) / 2.0f};
  return shape;
}

ColliderShape ColliderShape::Circle(Vector2 center, float radius) {
  ColliderShape shape;
  shape.kind = Kind::Circle;
  shape.center = center;
  shape.radius = std::fabs(radius);
  return shape;
}

Vector2 ColliderShape::ClosestPoint(Vector2 point) const {
  Vector2 delta = point - center;
  if (kind == Kind::Circle) {
    float distance = delta.Magnitude();
    // The comparison also covers a point at the centre, so distance is above 0 when dividing. With
    // centre (0, 0) and radius 1, (3, 4) is scaled by 1/5 to (0.6, 0.8).
    return distance <= radius ? point : center + delta * (radius / distance);
  }
  float rad = angleDegrees * mathf::kDeg2Rad;
  float cs = std::cos(rad);
  float sn = std::sin(rad);
  // Turning by the opposite angle brings the point into the box's own axes, where nearest means
  // clamping each coordinate.
  Vector2 local = Rotate(delta, cs, -sn);
  Vector2 clamped{mathf::Clamp(local.x, -halfExtents.x, halfExtents.x),
                  mathf::Clamp(local.y, -halfExtents.y, halfExtents.y)};
  // Returns the original point, since rotating it back could change its last digits and make
  // Contains fail for inside points.
  if (clamped == local)
    return point;
  return center + Rotate(clamped, cs, sn);
}

bool ColliderShape::Contains(Vector2 point) const {
  return ClosestPoint(point) == point;
}

Rect ColliderShape::Bounds() const {
  if (kind == Kind::Circle)
    return {center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius};
  float rad = angleDegrees * mathf::kDeg2Rad;
  float cs = std::fabs(std::cos(rad));
  float sn = std::fabs(std::sin(rad));
  // Each world axis collects the projections of both half extents: (2, 1) turned by 90 degrees
  // becomes about (1, 2).
  float hx = cs * halfExtents.x + sn * halfExtents.y;
  float hy = sn * halfExtents.x + cs * halfExtents.y;
  return {center.x - hx, center.y - hy, 2.0f * hx, 2.0f * hy};
}

}  // namespace engine
