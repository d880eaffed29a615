/*
 * Supplies the iron trap's part and, on release, sets a ball going from the piece's position.
 * Without a ball template nothing is released.
 */
#include "fortress/weapons/IronTrapWeaponBlockCtl.h"

#include "fortress/weapons/IronBallWeaponMovementCtl.h"
#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"

BaseWeaponBlockMeta& IronTrapWeaponBlockCtl::TakePart(IWeaponBlockMeta& meta) {
  return RequireWeaponPart<IronTrapWeaponBlockMeta>(meta, "IronTrapWeaponBlockMeta");
}

void IronTrapWeaponBlockCtl::Release() {
  if (!ballPrefab)
    return;
  engine::GameObject& ball = ballPrefab->Instantiate();
  ball.transform().SetPosition(transform().position());
  ball.transform().SetRotationZ(0.0f);
  // The ball hangs still until Init gives it a side and a part.
  if (auto* movement = ball.GetComponent<IronBallWeaponMovementCtl>())
    movement->Init(Side(), Part());
}
