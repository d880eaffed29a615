// A round collider; its radius grows with the larger of the object's absolute x and y scales.
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  // Throws std::invalid_argument naming a negative or non-finite radius.
  void SetRadius(float radius);

 protected:
  ColliderShape ShapeAt(Vector2 center, float angleDegrees, Vector2 absScale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
