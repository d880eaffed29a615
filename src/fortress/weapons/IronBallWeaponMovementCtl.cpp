/*
 * Drops a ball under gravity, then rolls it along the ground, hurting foes through trigger
 * contacts on the way. Init has to run first, because both engine callbacks return until the part
 * is set. Once Fall sets the rolling flag, nothing clears it.
 */
#include "fortress/weapons/IronBallWeaponMovementCtl.h"

#include <cmath>

#include "battle/TeamDto.h"
#include "fortress/weapons/WeaponHits.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

void IronBallWeaponMovementCtl::Init(const TeamDto& teamDto, const BaseWeaponBlockMeta& part) {
  side_ = &teamDto;
  part_ = &part;
  // On its side's weapon layer, where it meets the other side's units and carriers.
  gameObject().SetLayer(teamDto.AllyWeaponLayer());
  if (auto* circle = GetComponent<engine::CircleCollider2D>())
    radius_ = circle->radius();
}

void IronBallWeaponMovementCtl::FixedUpdate() {
  if (!part_)
    return;
  const auto dt = static_cast<float>(engine::Time::Get().fixedDeltaTime());
  if (rolling_)
    Roll(dt);
  else
    Fall(dt);
}

void IronBallWeaponMovementCtl::Fall(float dt) {
  fallSpeed_ += engine::Physics2D::gravity().y * dt;
  transform().Translate({0.0f, fallSpeed_ * dt, 0.0f});
  // The lower edge decides: with radius 0.5 the switch comes at a centre height of -2.5 or below.
  if (transform().position().y - radius_ <= GROUND_Y)
    rolling_ = true;
}

void IronBallWeaponMovementCtl::Roll(float dt) {
  const float d = side_->Direction().x;
  // Direction scales travel and spin together, so -1 turns the default 3 and -240 into -3 and 240
  // per second.
  transform().Translate(rotationDirection * (d * dt));
  transform().SetRotationZ(transform().rotationZ() + torque.z * d * dt);
  if (std::abs(transform().position().x) > MAX_X)
    gameObject().scene().Destroy(gameObject());
}

bool IronBallWeaponMovementCtl::IsFoe(int layer) const {
  // The bullet layer is an index, so it is compared directly instead of through the mask.
  return (side_->EnemyLayerMask() & (1 << layer)) != 0 || layer == side_->EnemyBulletLayer();
}

void IronBallWeaponMovementCtl::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!part_ || !IsFoe(other.layer()))
    return;
  const engine::Vector2 center = transform().position();
  if (DamageObject(&other.gameObject(), part_->AttackPower()))
    ShowEffect(hitEffectPrefab, other.ClosestPoint(center));
}
