/*
 * Sounds the arrow's hit, if sound exists, then damages its one target.
 */
#include "fortress/weapons/BowgunArrowWeaponMovementCtl.h"

#include "shell/SoundAction.h"

void BowgunArrowWeaponMovementCtl::Arrive() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->HitBowgun();
  DamageTarget();
}
