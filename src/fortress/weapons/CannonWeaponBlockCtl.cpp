/*
 * Fits the common turret code to the cannon by asking for the cannon's own part.
 */
#include "fortress/weapons/CannonWeaponBlockCtl.h"

#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"

BaseWeaponBlockMeta& CannonWeaponBlockCtl::TakePart(IWeaponBlockMeta& meta) {
  return RequireWeaponPart<CannonWeaponBlockMeta>(meta, "CannonWeaponBlockMeta");
}
