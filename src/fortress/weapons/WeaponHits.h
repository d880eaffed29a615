// Damage helpers shared by the weapons.
#pragma once

#include "platform/core/GameObject.h"

class UnitStatus;

// The hit-point holder of an object or its parents; null when it has none.
UnitStatus* StatusOf(const engine::GameObject* object);
// Deals `damage` to the object's hit-point holder; false when it has none.
bool DamageObject(const engine::GameObject* object, int damage);
