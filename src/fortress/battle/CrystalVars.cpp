/*
 * Takes the object's status and, if it has a box collider, derives the centre offset from it.
 */
#include "fortress/battle/CrystalVars.h"

#include "battle/unit/UnitMod.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"

void CenteredCrystalVars::Setup() {
  TakeOwnUnitStatus();
  if (auto* box = GetComponent<engine::BoxCollider2D>())
    SetCenterOffset(UnitMod::CenterPosOffset(*box));
}
