/*
 * Keeps an unscaled size and turns it into a world-space box whenever the base collider asks for
 * its shape.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/PhysicsChecks.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  // Both checks run before size_ is assigned, so a rejected size leaves the old one in place.
  size_ = {checks::RequireNonNegative(size.x, "box collider width"),
           checks::RequireNonNegative(size.y, "box collider height")};
  Reshape();
}

ColliderShape BoxCollider2D::ShapeAt(Vector2 center, float angleDegrees, Vector2 absScale) const {
  return ColliderShape::Box(center, {size_.x * absScale.x, size_.y * absScale.y}, angleDegrees);
}

}  // namespace engine
