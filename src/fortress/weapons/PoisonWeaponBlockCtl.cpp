/*
 * Supplies the poison trap's part, measures the piece when armed and, on release, places a gas
 * cloud at its foot and starts it with Init.
 */
#include "fortress/weapons/PoisonWeaponBlockCtl.h"

#include "fortress/weapons/PoisonGasWeaponMovementCtl.h"
#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "shell/SoundAction.h"

BaseWeaponBlockMeta& PoisonWeaponBlockCtl::TakePart(IWeaponBlockMeta& meta) {
  return RequireWeaponPart<PoisonWeaponBlockMeta>(meta, "PoisonWeaponBlockMeta");
}

void PoisonWeaponBlockCtl::Arm() {
  // Without a renderer the half height stays 0 and the gas appears at the piece's centre.
  if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    halfHeight_ = renderer->bounds().height / 2.0f;
}

void PoisonWeaponBlockCtl::Release() {
  if (!gasPrefab)
    return;
  const engine::Vector3 position = transform().position();
  engine::GameObject& gas = gasPrefab->Instantiate();
  // A piece at y 2 with a picture 1 high puts the gas at y 1.5.
  gas.transform().SetPosition({position.x, position.y - halfHeight_, position.z});
  gas.transform().SetRotationZ(0.0f);
  if (auto* cloud = gas.GetComponent<PoisonGasWeaponMovementCtl>())
    cloud->Init(Side(), Part());
  if (SoundAction* sound = SoundAction::Instance())
    sound->GenerateGas();
}
