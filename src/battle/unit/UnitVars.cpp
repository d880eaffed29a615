#include "battle/unit/UnitVars.h"

#include "battle/unit/UnitMod.h"
#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"

void UnitVars::Setup(const AbsUnitMeta& meta) {
  unitMeta_ = &meta;
  unitStatus_ = GetComponent<::UnitStatus>();
  if (auto* box = GetComponent<engine::BoxCollider2D>())
    centerOffset_ = UnitMod::CenterPosOffset(*box);
}

engine::Vector3 UnitVars::CenterPos() const {
  const engine::Vector3 p = gameObject().transform().position();
  return {p.x + centerOffset_.x, p.y + centerOffset_.y, centerOffset_.z};
}
