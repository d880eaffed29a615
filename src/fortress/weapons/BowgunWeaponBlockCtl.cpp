/*
 * Fits the common turret code to the bowgun: it takes the bowgun's own part and sounds each shot,
 * staying silent when there is no SoundAction.
 */
#include "fortress/weapons/BowgunWeaponBlockCtl.h"

#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"
#include "shell/SoundAction.h"

BaseWeaponBlockMeta& BowgunWeaponBlockCtl::TakePart(IWeaponBlockMeta& meta) {
  return RequireWeaponPart<BowgunWeaponBlockMeta>(meta, "BowgunWeaponBlockMeta");
}

void BowgunWeaponBlockCtl::PlayShotSound() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->ShootBowgun();
}
