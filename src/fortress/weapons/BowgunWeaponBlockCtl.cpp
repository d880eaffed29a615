#include "fortress/weapons/BowgunWeaponBlockCtl.h"

#include "fortress/weapons/BowgunArrowWeaponMovementCtl.h"
#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"
#include "shell/SoundAction.h"

BaseWeaponBlockMeta& BowgunWeaponBlockCtl::TakePart(IWeaponBlockMeta& meta) {
  return RequireWeaponPart<BowgunWeaponBlockMeta>(meta, "BowgunWeaponBlockMeta");
}

void BowgunWeaponBlockCtl::Launch(engine::GameObject& projectile) {
  if (auto* arrow = projectile.GetComponent<BowgunArrowWeaponMovementCtl>())
    arrow->Init(Side(), *Target().Object(), Part());
  if (SoundAction* sound = SoundAction::Instance())
    sound->ShootBowgun();
}
