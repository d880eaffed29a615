// Damage helpers shared by the weapons.
#pragma once

#include <vector>

#include <memory>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"

namespace engine {
class Collider2D;
}
class UnitStatus;

// The hit-point holder of an object or its parents; null when it has none.
UnitStatus* StatusOf(const engine::GameObject* object);
// Deals `damage` to the object's hit-point holder; false when it has none.
bool DamageObject(const engine::GameObject* object, int damage);
// A collider found by a query and the hit-point holder of its object.
struct WeaponHit {
  UnitStatus* status = nullptr;
  engine::Collider2D* collider = nullptr;
};
// The hit-point holders of the colliders' objects, each once, in query order; colliders
// without one are skipped.
std::vector<WeaponHit> HitsOf(const std::vector<engine::Collider2D*>& colliders);
std::vector<UnitStatus*> StatusesOf(const std::vector<engine::Collider2D*>& colliders);
// Shows `effect` at `position` with no rotation; nothing for null.
void ShowEffect(const std::shared_ptr<const engine::Template>& effect, engine::Vector3 position);
