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

std::vector<UnitStatus*> StatusesOf(const std::vector<engine::Collider2D*>& colliders) {
  std::vector<UnitStatus*> statuses;
  for (engine::Collider2D* collider : colliders) {
    UnitStatus* status = StatusOf(&collider->gameObject());
    if (status && std::find(statuses.begin(), statuses.end(), status) == statuses.end())
      statuses.push_back(status);
  }
  return statuses;
}

void ShowEffect(const std::shared_ptr<const engine::Template>& effect, engine::Vector3 position) {
  if (!effect)
    return;
  engine::GameObject& shown = effect->Instantiate();
  shown.transform().SetPosition(position);
  shown.transform().SetRotationZ(0.0f);
}
