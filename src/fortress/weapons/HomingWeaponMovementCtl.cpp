/*
 * Flies a projectile at a living target. Init stores side, part and target, Update steers anew
 * each frame, and both physics callbacks lead to Touch, which ends the flight and calls the
 * subclass's Arrive.
 */
#include "fortress/weapons/HomingWeaponMovementCtl.h"

#include "battle/TeamDto.h"
#include "fortress/weapons/TurretWeaponBlockCtl.h"
#include "fortress/weapons/WeaponHits.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void HomingWeaponMovementCtl::Init(const TeamDto& teamDto, engine::GameObject& target,
                                   const BaseWeaponBlockMeta& part) {
  // Side and part are kept as plain pointers, so both must outlive the projectile.
  side_ = &teamDto;
  part_ = &part;
  target_ = WeaponTarget(target);
  gameObject().SetLayer(teamDto.AllyWeaponLayer());
}

void HomingWeaponMovementCtl::Update() {
  if (!part_ || arrived_)
    return;
  if (!target_.Exists()) {
    RemoveSelf();
    return;
  }
  const engine::Vector3 position = transform().position();
  const engine::Vector2 toTarget = engine::Vector2(target_.Center()) - engine::Vector2(position);
  const float step = Speed() * static_cast<float>(engine::Time::Get().deltaTime());
  transform().Translate(engine::Vector3(toTarget.Normalized() * step));
  if (Turns())
    transform().SetRotationZ(TurretWeaponBlockCtl::AngleTo(position, target_.Center()));
}

void HomingWeaponMovementCtl::OnTriggerEnter2D(engine::Collider2D& other) {
  Touch(&other.gameObject());
}

void HomingWeaponMovementCtl::OnCollisionEnter2D(const engine::Collision2D& collision) {
  Touch(collision.gameObject);
}

void HomingWeaponMovementCtl::Touch(engine::GameObject* other) {
  // Anything but the target is ignored, so the projectile flies past other enemies in its way.
  if (!part_ || arrived_ || !other || other != target_.Object())
    return;
  // Set before anything else, so a second contact or a late Update cannot make the projectile
  // arrive twice.
  arrived_ = true;
  // The lines below still use this object, so Destroy must not free it at once.
  RemoveSelf();
  ShowEffect(hitEffectPrefab, transform().position());
  Arrive();
}

void HomingWeaponMovementCtl::RemoveSelf() {
  gameObject().scene().Destroy(gameObject());
}

void HomingWeaponMovementCtl::DamageTarget() const {
  DamageObject(target_.Object(), part_->AttackPower());
}
