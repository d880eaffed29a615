/*
 * Passes each projectile the team, meta, target and shooter's vars, skipping one that has no
 * BulletMovementCtl.
 */
#include "battle/unit/kinds/CannonMovementCtl.h"

#include "battle/carrier/BulletMovementCtl.h"
#include "battle/unit/UnitVars.h"
#include "platform/core/GameObject.h"

void CannonMovementCtl::SetupProjectile(engine::GameObject& projectile, engine::Transform& target) {
  if (auto* ball = projectile.GetComponent<BulletMovementCtl>())
    ball->Setup(*teamDto, *unitMeta, target, *unitVars);
}
