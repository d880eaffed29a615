// A rectangular collider; its size is scaled by the object's lossy scale.
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  // Throws std::invalid_argument naming a negative or non-finite size.
  void SetSize(Vector2 size);

 protected:
  ColliderShape ShapeAt(Vector2 center, float angleDegrees, Vector2 absScale) const override;

 private:
  Vector2 size_ = Vector2::One();
};

}  // namespace engine
