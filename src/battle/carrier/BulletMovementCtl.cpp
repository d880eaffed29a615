/*
 * Steers a fired ball toward its target every frame and ends it in Explode, reached by touching
 * the target or by losing the target or the cannon. Only the touch deals damage. The exploded flag
 * closes both Update and the trigger callback afterwards.
 */
#include "battle/carrier/BulletMovementCtl.h"

#include "battle/IVars.h"
#include "battle/TeamDto.h"
#include "battle/unit/UnitMod.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "shell/SoundAction.h"

// Lifetime tokens are stored beside the raw pointers because target and cannon can disappear while
// the ball is in flight.
void BulletMovementCtl::Setup(const TeamDto& teamDto, const AbsUnitMeta& meta,
                              engine::Transform& target, UnitVars& cannonVars) {
  targetTfm = &target;
  targetIVars = target.gameObject().GetComponent<IVars>();
  targetAlive_ = target.gameObject().lifetime();
  unitVars = &cannonVars;
  cannonAlive_ = cannonVars.gameObject().lifetime();
  unitMeta = &meta;
  gameObject().SetLayer(teamDto.AllyWeaponLayer());
}

// The object is asked whether it is destroyed only while its token has not expired.
bool BulletMovementCtl::Exists(const std::weak_ptr<void>& alive, const engine::GameObject* object) {
  return object && !alive.expired() && !object->isDestroyed();
}

bool BulletMovementCtl::TargetExists() const {
  return targetTfm && Exists(targetAlive_, &targetTfm->gameObject());
}

bool BulletMovementCtl::CannonExists() const {
  return unitVars && Exists(cannonAlive_, &unitVars->gameObject());
}

void BulletMovementCtl::Update() {
  if (exploded_)
    return;
  if (!TargetExists() || !CannonExists() || !targetIVars) {
    Explode();
    return;
  }
  const engine::Vector3 direction = UnitMod::GetWeaponMovementDirection(
      *unitVars, transform().position(), *targetIVars, targetTfm->position());
  // At 14 units per second a 0.02 s frame gives a step of 0.28, which scales the direction.
  const auto step = static_cast<float>(SPEED * engine::Time::Get().deltaTime());
  transform().Translate(direction * step);
}

// The ball passes through everything except its own target. A target without a status still makes
// it explode, only without damage.
void BulletMovementCtl::OnTriggerEnter2D(engine::Collider2D& other) {
  if (exploded_ || !TargetExists() || &other.gameObject() != &targetTfm->gameObject())
    return;
  if (targetIVars && targetIVars->UnitStatus())
    targetIVars->UnitStatus()->TakeDamage(unitMeta->AttackPower());
  Explode();
}

void BulletMovementCtl::Explode() {
  exploded_ = true;
  if (SoundAction::Instance())
    SoundAction::Instance()->AttackCannon();
  // Read before the ball is destroyed, because the effect is placed there afterwards.
  const engine::Vector3 at = transform().position();
  gameObject().scene().Destroy(gameObject());
  if (explosionEffectPrefab)
    explosionEffectPrefab->Instantiate().transform().SetPosition(at);
}
