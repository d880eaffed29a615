/*
 * Attacks with a jump followed by a blow around the unit. ActivateAttack gives the upward impulse,
 * and OnAttack strikes the box that Setup prepared.
 */
#include "battle/unit/kinds/YetiMovementCtl.h"

#include "battle/unit/kinds/UnitKindMod.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

void YetiMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                            engine::GameObject* unitSoul) {
  yetiMeta = &UnitKindMod::MetaAs<YetiMeta>(meta);
  CharacterMovementCtl::Setup(team, meta, unitSoul);
  // As wide as the shock wave and as tall as the collider. It keeps the collider's own offset, so
  // it reaches equally far to both sides: a range of 3 covers 1.5 each way.
  colliderSizeForImpulseAttack = {yetiMeta->ShockWaveAttackRange(), colliderSize().y};
  colliderOffsetForImpulseAttack = colliderOffset();
}

void YetiMovementCtl::ActivateAttack() {
  CharacterMovementCtl::ActivateAttack();
  rb->AddForce({0.0f, power}, engine::ForceMode2D::Impulse);
}

void YetiMovementCtl::OnAttack() {
  UnitKindMod::AreaBlow blow;
  blow.center = BoxCenter(colliderOffsetForImpulseAttack);
  blow.size = colliderSizeForImpulseAttack;
  blow.layerMask = mask();
  blow.damage = yetiMeta->AttackPower();
  UnitKindMod::Strike(*this, blow);
}
