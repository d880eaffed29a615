// Geometry of units: centres, facing and knock directions.
#pragma once

#include "platform/core/Math.h"

namespace engine {
class Transform;
class BoxCollider2D;
}  // namespace engine
class TeamDto;
class IVars;

namespace UnitMod {

// Half the box's height up, z 0.
engine::Vector3 CenterPosOffset(const engine::BoxCollider2D& box);
// The object's position raised by CenterPosOffset, z 0; the box is the object's own when null.
engine::Vector3 CenterPos(const engine::Transform& target,
                          const engine::BoxCollider2D* box = nullptr);
engine::Vector3 CenterPos(engine::Vector3 targetPos, engine::Vector3 offset);
// Turns `self` toward `target`, keeping the side's scale magnitude.
void SetAttackDirection(engine::Transform& self, const engine::Transform& target,
                        const TeamDto& teamDto);
// 1 for another object on the left, -1 on the right, the scale's x when level.
float GetScaleCoef(engine::Vector3 selfPos, engine::Vector3 otherPos, engine::Vector3 teamScale);
// Unit vector from the shooter to the target's centre; a crystal is aimed at the shooter's height.
engine::Vector3 GetWeaponMovementDirection(const IVars& selfIVars, engine::Vector3 selfPos,
                                           const IVars& targetIVars, engine::Vector3 targetPos);

}  // namespace UnitMod
