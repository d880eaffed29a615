/*
 * Flies a thrown star from where it was spawned and hurts the enemies it touches. Setup fixes the
 * start position, the direction and the layer once; Update then spins and moves the star until it
 * is out of range, and OnTriggerEnter2D deals the damage. Until Setup has run there is no team,
 * and both callbacks do nothing.
 */
#include "battle/unit/kinds/ShurikenMovementCtl.h"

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
#include "platform/physics/Collider2D.h"
#include "shell/SoundAction.h"

void ShurikenMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                                engine::Transform& targetTfm, const UnitVars& ninjaVars) {
  teamDto = &team;
  unitMeta = &meta;
  startPos = transform().position();
  // The target may be a child of the object that carries the variables, so the parents are
  // searched too; without any, the star flies along the team's direction.
  const IVars* targetVars = targetTfm.gameObject().GetComponentInParent<IVars>();
  direction_ = targetVars ? UnitMod::GetWeaponMovementDirection(ninjaVars, startPos, *targetVars,
                                                                targetTfm.position())
                          : engine::Vector3{team.Direction()};
  gameObject().SetLayer(team.AllyWeaponLayer());
}

void ShurikenMovementCtl::Update() {
  if (!teamDto || gameObject().isDestroyed())
    return;
  // Tested before the move, so the last step may end a little past 1.7 units.
  if (engine::Vector3::Distance(transform().position(), startPos) > MAX_RANGE) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  const auto dt = static_cast<float>(engine::Time::Get().deltaTime());
  // One turn per second at full horizontal speed; a negative x reverses the spin.
  transform().SetLocalRotationZ(transform().localRotationZ() + 360.0f * dt * direction_.x);
  transform().Translate(direction_ * (SPEED * dt));
}

// Only the other side's units and pieces are hurt, whatever the layer settings let through.
bool ShurikenMovementCtl::IsEnemy(const engine::GameObject& object) const {
  const int enemies = teamDto->EnemyLayerMask() | teamDto->EnemyFacilityLayerMask();
  // Layers are bits of the mask: layer 9 is tested as 1 << 9 = 512.
  return (enemies & (1 << object.layer())) != 0;
}

void ShurikenMovementCtl::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!teamDto || gameObject().isDestroyed())
    return;
  auto* status = other.gameObject().GetComponentInParent<UnitStatus>();
  if (!status || !IsEnemy(other.gameObject()))
    return;
  if (SoundAction* sound = SoundAction::Instance())
    sound->AttackNinja();
  // The star is not destroyed on a hit, so it can go on to hurt others.
  status->TakeDamage(unitMeta->AttackPower());
  if (attackEffectPrefab)
    attackEffectPrefab->Instantiate().transform().SetPosition(transform().position());
}
