/*
 * Works out the aim point from the object's current position and finds its hit-point holder.
 */
#include "battle/StoredVars.h"

#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"

engine::Vector3 StoredVars::CenterPos() const {
  const engine::Vector3 p = gameObject().transform().position();
  return {p.x + centerOffset_.x, p.y + centerOffset_.y, centerOffset_.z};
}

void StoredVars::TakeOwnUnitStatus() {
  // Looked up once, so the holder must be attached before this call.
  unitStatus_ = GetComponent<::UnitStatus>();
}
