/*
 * Runs a unit that steps back, advances and thrusts in turn, paced by a timer that FixedUpdate
 * advances. Setup prepares two boxes ahead of the unit: SetStatus probes the first for a target
 * once the timer allows it, and OnAttack strikes everything in the second. ActivateAttack zeroes
 * the timer, so the next state chosen on the ground is a step back. ActivateWalkBack raises the
 * step-back animation flag and Reset lowers it again.
 */
#include "battle/unit/kinds/KnightMovementCtl.h"

#include "battle/TeamDto.h"
#include "battle/unit/PhysicsMod.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/kinds/UnitKindMod.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "shell/SoundAction.h"

void KnightMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                              engine::GameObject* unitSoul) {
  // Checked before the base set-up, so another kind's meta throws while the unit is still
  // untouched.
  knightMeta = &UnitKindMod::MetaAs<KnightMeta>(meta);
  CharacterMovementCtl::Setup(team, meta, unitSoul);
  const auto forward = [&](float range) {
    return PhysicsMod::GetHalfCollider(
        {range, colliderSize(), colliderOffset(), team.Direction().x});
  };
  // The two boxes differ only in range, so the distance that starts a thrust and the distance it
  // reaches are tuned separately.
  const PhysicsMod::HalfColliderDto start = forward(knightMeta->AttackRange());
  const PhysicsMod::HalfColliderDto thrust = forward(knightMeta->GatotsuRange());
  colliderSizeForAttackStart = start.Size;
  colliderOffsetForAttackStart = start.Offset;
  colliderSizeForAttack = thrust.Size;
  colliderOffsetForAttack = thrust.Offset;
}

void KnightMovementCtl::FixedUpdate() {
  CharacterMovementCtl::FixedUpdate();
  // The timer starts at 0, so a new unit on the ground also steps back for its first 3 seconds.
  if (teamDto)
    currentInterval_ += static_cast<float>(engine::Time::Get().fixedDeltaTime());
}

bool KnightMovementCtl::SetStatus() {
  const ActionState before = actionState();
  // Being airborne overrides both timer and target, though the timer keeps running meanwhile.
  if (IsAirborne()) {
    SetActionState(ActionState::Idle);
  } else if (currentInterval_ < INTERVAL) {
    SetActionState(ActionState::WalkBack);
  } else {
    SetTarget(engine::Physics2D::OverlapBox(BoxCenter(colliderOffsetForAttackStart),
                                            colliderSizeForAttackStart, 0.0f, mask()));
    SetActionState(target() ? ActionState::Attack : ActionState::Walk);
  }
  return actionState() != before;
}

void KnightMovementCtl::ActivateAttack() {
  CharacterMovementCtl::ActivateAttack();
  transform().SetLocalScale(teamDto->Scale());
  // Zeroed as the attack starts, not at the hit, so the 3 seconds include the thrust itself.
  currentInterval_ = 0.0f;
}

void KnightMovementCtl::OnAttack() {
  UnitKindMod::AreaBlow blow;
  blow.center = BoxCenter(colliderOffsetForAttack);
  blow.size = colliderSizeForAttack;
  blow.layerMask = mask();
  blow.damage = knightMeta->AttackPower();
  // A thrust that hits nothing shows no effect and makes no sound.
  if (UnitKindMod::Strike(*this, blow) == 0)
    return;
  if (attackEffect) {
    attackEffect->transform().SetPosition(
        (attackEffectPosTfm ? *attackEffectPosTfm : transform()).position());
    attackEffect->Play();
  }
  if (SoundAction* sound = SoundAction::Instance())
    sound->AttackKnight();
}

void KnightMovementCtl::ActivateWalk() {
  CharacterMovementCtl::ActivateWalk();
  SetMoving(true);
}

void KnightMovementCtl::ActivateWalkBack() {
  SetMovingBack(true);
}

void KnightMovementCtl::WalkBack() {
  // The minus sign turns the push against the team's direction; slowing scales the speed but not
  // the force.
  PushUpTo(knightMeta->SpeedForBack() * unitStatus->SlowStatus().factor,
           teamDto->Direction() * -knightMeta->Force());
}

void KnightMovementCtl::Reset() {
  CharacterMovementCtl::Reset();
  SetMovingBack(false);
}

void KnightMovementCtl::SetMovingBack(bool movingBack) {
  if (animator)
    animator->SetBool(ANIM_MOVE_BACK, movingBack);
}
