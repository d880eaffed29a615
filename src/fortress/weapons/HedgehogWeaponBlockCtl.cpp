/*
 * Looks for enemies around the piece each frame once its wait is over, and strikes them all in one
 * round. Init must come first, as it sets the side and part that Update reads.
 */
#include "fortress/weapons/HedgehogWeaponBlockCtl.h"

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/weapons/WeaponHits.h"
#include "fortress/weapons/WeaponPart.h"
#include "gamedata/blocks/WeaponPartMetas.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

void HedgehogWeaponBlockCtl::Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) {
  part_ = &RequireWeaponPart<HedgehogWeaponBlockMeta>(iWeaponBlockMeta, "HedgehogWeaponBlockMeta");
  side_ = &teamDto;
  nextAttackTime_ = engine::Time::Get().time();
}

void HedgehogWeaponBlockCtl::Update() {
  const double now = engine::Time::Get().time();
  if (!part_ || now <= nextAttackTime_)
    return;
  const engine::Vector2 center = transform().position();
  const auto colliders =
      engine::Physics2D::OverlapCircleAll(center, part_->Radius(), side_->EnemyLayerMask());
  if (colliders.empty())
    return;
  // The wait starts only when something was in reach, so a newcomer after a quiet spell is struck
  // at once. After a round at 10.0 the next comes in the first frame past 10.5.
  nextAttackTime_ = now + INTERVAL;
  for (const WeaponHit& hit : HitsOf(colliders)) {
    hit.status->TakeDamage(part_->AttackPower());
    ShowEffect(hitEffectPrefab, hit.collider->ClosestPoint(center));
  }
}
