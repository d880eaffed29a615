// What a component learns about a collision that has just begun.
#pragma once

#include <array>

#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vector2 point;            // world space
  Vector2 normal;           // points from the other collider into the receiving one
  float separation = 0.0f;  // negative when the shapes overlap
};

// As in Unity, `collider`, `rigidbody` and `gameObject` are the other party's;
// `otherCollider` and `otherRigidbody` are the receiver's own.
struct Collision2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for a static collider
  GameObject* gameObject = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  // The other body's velocity minus the receiver's, when the contact began.
  Vector2 relativeVelocity;
  std::array<ContactPoint2D, 2> contacts{};
  int contactCount = 0;

  const ContactPoint2D& GetContact(int index) const;
};

}  // namespace engine
