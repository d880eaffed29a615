/*
 * Finds the variables behind a collider, reports the field's walls and applies area blows for the
 * unit kinds. Strike collects the colliders in a box, skips what has no UnitStatus, then damages
 * each object and knocks back the units.
 */
#include "battle/unit/kinds/UnitKindMod.h"

#include <algorithm>
#include <vector>

#include "battle/IVars.h"
#include "battle/StateObserver.h"
#include "battle/field/FieldInitializer.h"
#include "battle/unit/CharacterMovementCtl.h"
#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace UnitKindMod {

IVars* VarsOf(const engine::Collider2D& collider) {
  return collider.gameObject().GetComponentInParent<IVars>();
}

FieldSpan CurrentFieldSpan() {
  if (const auto& field = StateObserver::Instance().FieldInitializer())
    return {field->LeftWallPosX(), field->RightWallPosX()};
  return {-FieldInitializer::TEMP_FIELD_SIZE, FieldInitializer::OFFENCE_WALL_POS_X};
}

int Strike(CharacterMovementCtl& striker, const AreaBlow& blow) {
  // Overlaps are reported per collider, so an object with two colliders would otherwise be hurt
  // twice; here it is struck and counted once.
  std::vector<const engine::GameObject*> struck;
  for (engine::Collider2D* hit :
       engine::Physics2D::OverlapBoxAll(blow.center, blow.size, 0.0f, blow.layerMask)) {
    const engine::GameObject& object = hit->gameObject();
    IVars* vars = VarsOf(*hit);
    // Masked layers hold only damageable objects; anything else is left alone.
    if (!vars || !vars->UnitStatus() ||
        std::find(struck.begin(), struck.end(), &object) != struck.end())
      continue;
    struck.push_back(&object);
    vars->UnitStatus()->TakeDamage(blow.damage);
    // Fortress pieces take the damage but are not pushed.
    if (vars->ObjType() == ObjType::Unit)
      striker.KnockBack(hit->gameObject().transform(), blow.knockDirection, blow.knockPower);
  }
  // Zero tells the caller that the blow missed, which the knight uses to skip its effect and
  // sound.
  return static_cast<int>(struck.size());
}

}  // namespace UnitKindMod
