/*
 * Runs the cloud on two clocks started by Init: one spaces the attacks, the other ends the cloud.
 * Started at 100.0, it may attack from the next later frame and goes in the first frame past
 * 125.0.
 */
#include "fortress/weapons/PoisonGasWeaponMovementCtl.h"

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/weapons/WeaponHits.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "shell/SoundAction.h"

void PoisonGasWeaponMovementCtl::Init(const TeamDto& teamDto, const BaseWeaponBlockMeta& part) {
  side_ = &teamDto;
  part_ = &part;
  nextAttackTime_ = engine::Time::Get().time();
  endTime_ = nextAttackTime_ + LIFETIME;
}

void PoisonGasWeaponMovementCtl::Update() {
  if (!part_)
    return;
  const double now = engine::Time::Get().time();
  // Attacking comes before the end check, so the last frame can still do damage.
  if (now > nextAttackTime_)
    Attack(now);
  if (now > endTime_)
    gameObject().scene().Destroy(gameObject());
}

void PoisonGasWeaponMovementCtl::Attack(double now) {
  const engine::Vector2 center = engine::Vector2(transform().position()) + part_->Offset();
  const auto colliders =
      engine::Physics2D::OverlapBoxAll(center, part_->Size(), 0.0f, side_->EnemyLayerMask());
  // An empty box leaves the clock alone, so the first enemy to enter is hurt without a wait.
  if (colliders.empty())
    return;
  nextAttackTime_ = now + INTERVAL;
  for (UnitStatus* status : StatusesOf(colliders))
    status->TakeDamage(part_->AttackPower());
  // Once a round, however many were hurt.
  if (SoundAction* sound = SoundAction::Instance())
    sound->HitPoison();
}
