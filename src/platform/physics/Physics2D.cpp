/*
 * Free functions that forward each call to the PhysicsWorld found through the running engine. They
 * hold no state and look the world up anew on every call, so they need an engine with a
 * PhysicsWorld installed.
 */
#include "platform/physics/Physics2D.h"

namespace engine::Physics2D {

Vector2 gravity() {
  return PhysicsWorld::Get().gravity();
}
void SetGravity(Vector2 gravity) {
  PhysicsWorld::Get().SetGravity(gravity);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

std::uint64_t QueryEpoch() {
  return PhysicsWorld::Get().queryEpoch();
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
  return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}

// Gives the earliest created collider among the hits, or null when nothing overlaps; a negative or
// non-finite size throws.
Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees, std::int32_t layerMask) {
  return PhysicsWorld::Get().OverlapBox(center, size, angleDegrees, layerMask);
}

std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                       std::int32_t layerMask) {
  return PhysicsWorld::Get().OverlapBoxAll(center, size, angleDegrees, layerMask);
}

Collider2D* OverlapCircle(Vector2 center, float radius, std::int32_t layerMask) {
  return PhysicsWorld::Get().OverlapCircle(center, radius, layerMask);
}

// The vector is the caller's own copy, so later queries do not alter it.
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, std::int32_t layerMask) {
  return PhysicsWorld::Get().OverlapCircleAll(center, radius, layerMask);
}

Collider2D* OverlapPoint(Vector2 point, std::int32_t layerMask) {
  return PhysicsWorld::Get().OverlapPoint(point, layerMask);
}

}  // namespace engine::Physics2D
