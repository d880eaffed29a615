// Unity-style access to the running engine's physics world.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine::Physics2D {

// The value is -1, whose 32 bits are set, so a test of a layer from 0 to 31 passes.
inline constexpr std::int32_t kAllLayers = PhysicsWorld::kAllLayers;

Vector2 gravity();
void SetGravity(Vector2 gravity);
// Works both ways round: ignoring 3 with 5 also ignores 5 with 3. Passing false lets the layers
// touch again.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

// The size is the full width and height, not half extents, and the angle is in degrees.
Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees,
                       std::int32_t layerMask = kAllLayers);
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                       std::int32_t layerMask = kAllLayers);
Collider2D* OverlapCircle(Vector2 center, float radius, std::int32_t layerMask = kAllLayers);
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                          std::int32_t layerMask = kAllLayers);
// Runs as a circle query of radius zero, so it follows the same layer and trigger rules.
Collider2D* OverlapPoint(Vector2 point, std::int32_t layerMask = kAllLayers);
// See PhysicsWorld::queryEpoch: equal values, equal answers.
std::uint64_t QueryEpoch();

}  // namespace engine::Physics2D
