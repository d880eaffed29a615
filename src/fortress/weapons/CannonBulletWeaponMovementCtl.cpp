/*
 * Sounds the cannon ball's hit, if sound exists, then damages its one target.
 */
#include "fortress/weapons/CannonBulletWeaponMovementCtl.h"

#include "shell/SoundAction.h"

void CannonBulletWeaponMovementCtl::Arrive() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->AttackCannon();
  DamageTarget();
}
