/*
 * Maps physics objects to the UnitStatus that takes their damage, and shows effects. The list
 * functions build on HitsOf, which itself relies on StatusOf, so all of them look up through
 * parents in the same way.
 */
#include "fortress/weapons/WeaponHits.h"

#include <algorithm>

#include "battle/unit/UnitStatus.h"
#include "platform/physics/Collider2D.h"

UnitStatus* StatusOf(const engine::GameObject* object) {
  return object ? object->GetComponentInParent<UnitStatus>() : nullptr;
}

bool DamageObject(const engine::GameObject* object, int damage) {
  UnitStatus* status = StatusOf(object);
  if (status)
    status->TakeDamage(damage);
  return status != nullptr;
}

std::vector<WeaponHit> HitsOf(const std::vector<engine::Collider2D*>& colliders) {
  std::vector<WeaponHit> hits;
  for (engine::Collider2D* collider : colliders) {
    UnitStatus* status = StatusOf(&collider->gameObject());
    // One unit may own several colliders; comparing by status keeps it from being listed twice.
    // Colliders of units A, A, B give two hits, A keeping its first collider.
    const auto same = [status](const WeaponHit& hit) { return hit.status == status; };
    if (status && std::none_of(hits.begin(), hits.end(), same))
      hits.push_back({status, collider});
  }
  return hits;
}

std::vector<UnitStatus*> StatusesOf(const std::vector<engine::Collider2D*>& colliders) {
  std::vector<UnitStatus*> statuses;
  for (const WeaponHit& hit : HitsOf(colliders))
    statuses.push_back(hit.status);
  return statuses;
}

void ShowEffect(const std::shared_ptr<const engine::Template>& effect, engine::Vector3 position) {
  if (!effect)
    return;
  engine::GameObject& shown = effect->Instantiate();
  shown.transform().SetPosition(position);
  shown.transform().SetRotationZ(0.0f);
}
