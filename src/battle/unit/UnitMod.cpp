/*
 * Works out centres, facing and aim from positions and box sizes. Facing and knock direction share
 * one sign rule, in which a target on the right gives -1.
 */
#include "battle/unit/UnitMod.h"

#include <cmath>

#include "battle/IVars.h"
#include "battle/TeamDto.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"

namespace UnitMod {

namespace {
// `d` is the other's x minus one's own; `whenLevel` decides when the two are equal.
float SideOf(float d, float whenLevel) {
  return d < 0.0f ? 1.0f : (d > 0.0f ? -1.0f : whenLevel);
}

engine::Vector3 Normalized(engine::Vector3 v) {
  const float m = v.Magnitude();
  // Vectors too short to have a usable direction become zero instead of being divided by almost
  // nothing.
  return m > 1e-5f ? v / m : engine::Vector3{};
}
}  // namespace

engine::Vector3 CenterPosOffset(const engine::BoxCollider2D& box) {
  return {0.0f, box.size().y * 0.5f, 0.0f};
}

engine::Vector3 CenterPos(const engine::Transform& target, const engine::BoxCollider2D* box) {
  if (!box)
    box = target.gameObject().GetComponent<engine::BoxCollider2D>();
  // An object with no box at all keeps its own height.
  engine::Vector3 p = target.position() + (box ? CenterPosOffset(*box) : engine::Vector3{});
  p.z = 0.0f;
  return p;
}

engine::Vector3 CenterPos(engine::Vector3 targetPos, engine::Vector3 offset) {
  // z is taken from the offset alone, not summed.
  return {targetPos.x + offset.x, targetPos.y + offset.y, offset.z};
}

void SetAttackDirection(engine::Transform& self, const engine::Transform& target,
                        const TeamDto& teamDto) {
  const float d = target.position().x - self.position().x;
  const float dirX = teamDto.Direction().x;
  // With team direction 1, a target on the right gives scale x -1 and one on the left gives 1; a
  // level target gives -1, as if it stood ahead.
  self.SetLocalScale({std::abs(dirX) * SideOf(d, -dirX), 1.0f, 1.0f});
}

float GetScaleCoef(engine::Vector3 selfPos, engine::Vector3 otherPos, engine::Vector3 teamScale) {
  return SideOf(otherPos.x - selfPos.x, teamScale.x);
}

engine::Vector3 GetWeaponMovementDirection(const IVars& selfIVars, engine::Vector3 selfPos,
                                           const IVars& targetIVars, engine::Vector3 targetPos) {
  const engine::Vector3 aim =
      targetIVars.ObjType() == ObjType::Crystal
          ? engine::Vector3{targetPos.x, selfIVars.CenterPos().y, targetPos.z}
          : targetIVars.CenterPos();
  return Normalized(aim - selfPos);
}

}  // namespace UnitMod
