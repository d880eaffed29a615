/*
 * Limits the giant to enemy facilities and picks its damage by the target's type, using two
 * figures from its own meta, which Setup must have stored before any hit is worked out.
 */
#include "battle/unit/kinds/GiantMovementCtl.h"

#include "battle/IVars.h"
#include "battle/TeamDto.h"
#include "battle/unit/kinds/UnitKindMod.h"
#include "gamedata/units/UnitMetas.h"

void GiantMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                             engine::GameObject* unitSoul) {
  giantMeta = &UnitKindMod::MetaAs<GiantMeta>(meta);
  CharacterMovementCtl::Setup(team, meta, unitSoul);
}

int GiantMovementCtl::mask() const {
  return teamDto->EnemyFacilityLayerMask();
}

int GiantMovementCtl::AttackPowerAgainst(const IVars& target) const {
  switch (target.ObjType()) {
    case ObjType::Crystal:
    case ObjType::MiniCrystal:
    case ObjType::WeaponBlock:
      return giantMeta->AttackPowerForWeapon();
    // Resource blocks land here too and take the ordinary power.
    default:
      return giantMeta->AttackPower();
  }
}
