#include "battle/unit/PhysicsGround.h"

#include "battle/TeamDto.h"
#include "battle/field/BattleCollisionMatrix.h"
#include "platform/physics/Physics2D.h"

namespace {
// Resting boxes keep a gap of two polygon skins (0.02) between them; the test box grows by half
// this on every side, so a resting body counts as touching with room to spare.
constexpr float kTouchSkin = 0.08f;
}  // namespace

PhysicsGround::PhysicsGround(const engine::BoxCollider2D& collider, const TeamDto& teamDto)
    : collider_(&collider), groundMask_(BattleCollisionMatrix::GroundMask(teamDto)) {}

bool PhysicsGround::IsGround() const {
  const engine::Rect box = collider_->bounds();
  const engine::Vector2 size{box.width + kTouchSkin, box.height + kTouchSkin};
  return engine::Physics2D::OverlapBox(box.center(), size, 0.0f, groundMask_) != nullptr;
}
