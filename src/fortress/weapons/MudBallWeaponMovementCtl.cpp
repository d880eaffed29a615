/*
 * Makes the mud ball's arrival an area effect: everyone in the circle is hurt and slowed, not just
 * the target.
 */
#include "fortress/weapons/MudBallWeaponMovementCtl.h"

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/weapons/WeaponHits.h"
#include "gamedata/blocks/WeaponPartMetas.h"
#include "platform/physics/Physics2D.h"
#include "shell/SoundAction.h"

void MudBallWeaponMovementCtl::Arrive() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->HitMud();
  // Only the mud part holds slow values; with another part a default SlowRequest is sent.
  const auto* mud = dynamic_cast<const MudWeaponBlockMeta*>(&Part());
  const SlowRequest slow = mud ? SlowRequest{mud->SlowRatio(), mud->SlowSpan()} : SlowRequest{};
  for (UnitStatus* status : StatusesOf(engine::Physics2D::OverlapCircleAll(
           transform().position(), attackRadius, Side().EnemyLayerMask()))) {
    status->TakeDamage(Part().AttackPower());
    status->OnSlow().OnNext(slow);
  }
}
