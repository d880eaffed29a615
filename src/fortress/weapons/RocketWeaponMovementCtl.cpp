/*
 * Flies a rocket to the point where its target stood at launch and explodes there, hurting every
 * enemy in reach. Init fixes the point and shows a marker on it; Update moves closer or, once near
 * enough, explodes.
 */
#include "fortress/weapons/RocketWeaponMovementCtl.h"

#include <algorithm>

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/weapons/TurretWeaponBlockCtl.h"
#include "fortress/weapons/WeaponHits.h"
#include "fortress/weapons/WeaponTarget.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "shell/SoundAction.h"

void RocketWeaponMovementCtl::Init(const TeamDto& teamDto, engine::GameObject& target,
                                   const BaseWeaponBlockMeta& part) {
  side_ = &teamDto;
  part_ = &part;
  // Only the point is kept, so the rocket flies on if the target moves or dies, and a target that
  // has left the blast is not hurt.
  targetPoint_ = WeaponTarget(target).Center();
  gameObject().SetLayer(teamDto.AllyWeaponLayer());
  if (lockOnMarkerPrefab) {
    marker_ = &lockOnMarkerPrefab->Instantiate();
    marker_->transform().SetPosition(targetPoint_);
    // The marker can go before the rocket does, so its lifetime is kept to tell whether marker_
    // still points at anything.
    markerAlive_ = marker_->lifetime();
  }
}

void RocketWeaponMovementCtl::Update() {
  if (!part_ || exploded_)
    return;
  if (engine::Vector2::Distance(transform().position(), targetPoint_) < DISTANCE_MARGIN_OF_ERROR)
    Explode();
  else
    MoveTowardsPoint();
}

void RocketWeaponMovementCtl::MoveTowardsPoint() {
  const engine::Vector3 position = transform().position();
  const engine::Vector2 toPoint = targetPoint_ - engine::Vector2(position);
  // Never beyond the point, so a long frame cannot make it swing around the point.
  const float step =
      std::min(SPEED * static_cast<float>(engine::Time::Get().deltaTime()), toPoint.Magnitude());
  transform().Translate(engine::Vector3(toPoint.Normalized() * step));
  transform().SetRotationZ(TurretWeaponBlockCtl::AngleTo(position, targetPoint_));
}

void RocketWeaponMovementCtl::Explode() {
  // Stops a later Update from exploding again while the rocket awaits removal.
  exploded_ = true;
  if (SoundAction* sound = SoundAction::Instance())
    sound->HitRocketLauncher();
  engine::Scene& scene = gameObject().scene();
  scene.Destroy(gameObject());
  // The lifetime is checked first, since marker_ may be read only while the object exists.
  if (marker_ && !markerAlive_.expired() && !marker_->isDestroyed())
    scene.Destroy(*marker_);
  const engine::Vector3 position = transform().position();
  ShowEffect(hitEffectPrefab, position);
  for (UnitStatus* status : StatusesOf(
           engine::Physics2D::OverlapCircleAll(position, ATTACKE_RADIUS, side_->EnemyLayerMask())))
    status->TakeDamage(part_->AttackPower());
}
