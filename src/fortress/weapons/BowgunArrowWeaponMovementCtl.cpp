#include "fortress/weapons/BowgunArrowWeaponMovementCtl.h"

#include "fortress/weapons/WeaponHits.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "shell/SoundAction.h"

void BowgunArrowWeaponMovementCtl::Arrive() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->HitBowgun();
  DamageObject(Target().Object(), Part().AttackPower());
}
