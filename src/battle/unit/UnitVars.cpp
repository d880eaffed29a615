/*
 * Ties a unit to its meta and status, and sets its centre offset only when a box collider exists.
 */
#include "battle/unit/UnitVars.h"

#include "battle/unit/UnitMod.h"
#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"

void UnitVars::Setup(const AbsUnitMeta& meta) {
  unitMeta_ = &meta;
  TakeOwnUnitStatus();
  if (auto* box = GetComponent<engine::BoxCollider2D>())
    SetCenterOffset(UnitMod::CenterPosOffset(*box));
}
