/*
 * Fits the common turret code to the rocket launcher: it takes the launcher's own part and sounds
 * each launch, if there is a SoundAction.
 */
#include "fortress/weapons/RocketLauncherWeaponBlockCtl.h"

#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"
#include "shell/SoundAction.h"

BaseWeaponBlockMeta& RocketLauncherWeaponBlockCtl::TakePart(IWeaponBlockMeta& meta) {
  return RequireWeaponPart<RocketLauncherWeaponBlockMeta>(meta, "RocketLauncherWeaponBlockMeta");
}

void RocketLauncherWeaponBlockCtl::PlayShotSound() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->ShootRocketLauncher();
}
