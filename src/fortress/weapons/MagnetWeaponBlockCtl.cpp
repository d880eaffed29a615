/*
 * Pulls enemies by adding a force to their bodies in each physics tick, for as long as they
 * overlap the part's box. Nothing happens before Init.
 */
#include "fortress/weapons/MagnetWeaponBlockCtl.h"

#include "battle/TeamDto.h"
#include "fortress/weapons/WeaponHits.h"
#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

void MagnetWeaponBlockCtl::Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) {
  part_ = &RequireWeaponPart<MagnetWeaponBlockMeta>(iWeaponBlockMeta, "MagnetWeaponBlockMeta");
  side_ = &teamDto;
}

void MagnetWeaponBlockCtl::FixedUpdate() {
  if (!part_)
    return;
  // The box lies on world axes for both sides.
  const engine::Vector2 center = engine::Vector2(transform().position()) + part_->Offset();
  // Against the side's own direction: facing (1, 0) with power 10 gives a force of (-10, 0).
  const engine::Vector2 pull = -side_->Direction() * static_cast<float>(magnetPower);
  for (const WeaponHit& hit : HitsOf(engine::Physics2D::OverlapBoxAll(center, part_->Size(), 0.0f,
                                                                      side_->EnemyLayerMask()))) {
    // A collider without a body cannot be pushed and is passed over.
    if (engine::Rigidbody2D* body = hit.collider->attachedRigidbody())
      body->AddForce(pull);
  }
}
