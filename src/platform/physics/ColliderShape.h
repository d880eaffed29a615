// The world-space geometry of a collider or of a query shape: a rotated box or a circle.
#pragma once

#include "platform/core/Math.h"

namespace engine {

struct ColliderShape {
  enum class Kind { Box, Circle };

  Kind kind = Kind::Box;
  Vector2 center;
  float angleDegrees = 0.0f;
  Vector2 halfExtents;  // boxes
  float radius = 0.0f;  // circles

  static ColliderShape Box(Vector2 center, Vector2 size, float angleDegrees);
  static ColliderShape Circle(Vector2 center, float radius);

  // The point of the shape nearest to `point`; `point` itself when it lies inside.
  Vector2 ClosestPoint(Vector2 point) const;
  bool Contains(Vector2 point) const;
  // The smallest axis-aligned rectangle around the shape.
  Rect Bounds() const;
  // Half the shape's thinnest extent: a circle's radius, a box's smaller half side.
  float HalfThickness() const {
    return kind == Kind::Circle ? radius
                                : (halfExtents.x < halfExtents.y ? halfExtents.x : halfExtents.y);
  }
};

}  // namespace engine
