/*
 * Fits the common turret code to the mud launcher by asking for its own part.
 */
#include "fortress/weapons/MudWeaponBlockCtl.h"

#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"

BaseWeaponBlockMeta& MudWeaponBlockCtl::TakePart(IWeaponBlockMeta& meta) {
  return RequireWeaponPart<MudWeaponBlockMeta>(meta, "MudWeaponBlockMeta");
}
