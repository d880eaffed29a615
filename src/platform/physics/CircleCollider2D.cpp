/*
 * Keeps an unscaled radius and turns it into a world-space circle whenever the base collider asks
 * for its shape.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

#include "platform/physics/PhysicsChecks.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = checks::RequireNonNegative(radius, "circle collider radius");
  Reshape();
}

ColliderShape CircleCollider2D::ShapeAt(Vector2 center, float angleDegrees,
                                        Vector2 absScale) const {
  // One factor keeps the shape round under uneven scale: radius 0.5 with scales 2 and 3 gives 1.5.
  ColliderShape shape = ColliderShape::Circle(center, radius_ * std::max(absScale.x, absScale.y));
  shape.angleDegrees = angleDegrees;
  return shape;
}

}  // namespace engine
