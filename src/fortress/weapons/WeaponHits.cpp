#include "fortress/weapons/WeaponHits.h"

#include "battle/unit/UnitStatus.h"

UnitStatus* StatusOf(const engine::GameObject* object) {
  return object ? object->GetComponentInParent<UnitStatus>() : nullptr;
}

bool DamageObject(const engine::GameObject* object, int damage) {
  UnitStatus* status = StatusOf(object);
  if (status)
    status->TakeDamage(damage);
  return status != nullptr;
}
