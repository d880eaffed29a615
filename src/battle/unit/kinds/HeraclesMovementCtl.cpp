/*
 * Alternates between chasing an enemy and advancing in the team's direction. ActivateWalk makes
 * one search and stores the enemy with its box collider and lifetime token; each Walk then follows
 * that result. Chase and Advance both end by setting the state to None, which lets the walk be
 * activated again with a fresh search. Setup must come first, as it sizes the search box.
 */
#include "battle/unit/kinds/HeraclesMovementCtl.h"

#include "battle/TeamDto.h"
#include "battle/unit/UnitMod.h"
#include "battle/unit/kinds/UnitKindMod.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

void HeraclesMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                                engine::GameObject* unitSoul) {
  CharacterMovementCtl::Setup(team, meta, unitSoul);
  const float rightWallX = UnitKindMod::CurrentFieldSpan().right;
  // A right wall at x = 10 gives a box 20 wide, reaching 10 to either side of its centre, at the
  // normal reach height.
  colliderSizeForChase = {2.0f * rightWallX, colliderSize().y};
  colliderOffsetForChase = colliderOffset();
}

engine::Transform* HeraclesMovementCtl::chaseTarget() const {
  // The token is tested before the pointer is followed, since the object behind it may already be
  // freed.
  if (!chaseTarget_ || chaseTargetAlive_.expired() || chaseTarget_->gameObject().isDestroyed())
    return nullptr;
  return chaseTarget_;
}

void HeraclesMovementCtl::ActivateWalk() {
  CharacterMovementCtl::ActivateWalk();
  currentChaseInterval = 0.0f;
  engine::Collider2D* found = engine::Physics2D::OverlapBox(
      BoxCenter(colliderOffsetForChase), colliderSizeForChase, 0.0f, teamDto->EnemyLayerMask());
  chaseTarget_ = found ? &found->transform() : nullptr;
  chaseTargetCollider2D =
      found ? found->gameObject().GetComponent<engine::BoxCollider2D>() : nullptr;
  // Replaced together with the pointer, so that the token always belongs to the current target.
  chaseTargetAlive_ = found ? found->gameObject().lifetime() : std::weak_ptr<void>{};
}

void HeraclesMovementCtl::Walk() {
  // Tests the raw pointer on purpose: a target that has died must still enter Chase, which drops
  // it and ends the walk.
  if (chaseTarget_)
    Chase();
  else
    Advance();
}

// Whether the target's top or bottom lies within Heracles' own height.
bool HeraclesMovementCtl::IsLevelWith(const engine::BoxCollider2D& body) const {
  const float bottom = transform().position().y + colliderOffset().y;
  const float top = bottom + colliderSize().y;
  const float targetBottom = body.transform().position().y + body.offset().y;
  const float targetTop = targetBottom + body.size().y;
  const auto within = [&](float y) { return y >= bottom && y <= top; };
  // For Heracles from 0 to 2, a target from 1.5 to 3 is level because its bottom lies inside; one
  // from 2.5 to 4 is not.
  return within(targetBottom) || within(targetTop);
}

// Lost once gone or off Heracles' height; the next tick searches again.
void HeraclesMovementCtl::Chase() {
  engine::Transform* target = chaseTarget();
  // A target without a box collider is dropped too, as its height cannot be compared.
  if (!target || !chaseTargetCollider2D || !IsLevelWith(*chaseTargetCollider2D)) {
    chaseTarget_ = nullptr;
    SetActionState(ActionState::None);
    return;
  }
  UnitMod::SetAttackDirection(transform(), *target, *teamDto);
  // At equal x the push goes right.
  const float toward = target->position().x < transform().position().x ? -1.0f : 1.0f;
  PushUpTo(unitMeta->Speed(), {toward * unitMeta->Force(), 0.0f});
}

void HeraclesMovementCtl::Advance() {
  // Counts fixed steps since the last search: at 0.02 s each, the 1.5 s interval takes about 75
  // calls.
  currentChaseInterval += static_cast<float>(engine::Time::Get().fixedDeltaTime());
  transform().SetLocalScale(teamDto->Scale());
  PushUpTo(unitMeta->Speed(), teamDto->Direction() * unitMeta->Force());
  // Leaving the walk is what triggers the next search; staying in it would advance forever without
  // looking.
  if (currentChaseInterval > CHASE_INTERVAL)
    SetActionState(ActionState::None);
}
