/*
 * Adds stealth to a throwing unit: ActivateWalk turns it on and Reset turns it off, each after the
 * base class has done its part. SetStealth changes the state in unitVars and the look of the
 * sprites together, so the two cannot drift apart.
 */
#include "battle/unit/kinds/NinjaMovementCtl.h"

#include "battle/unit/UnitVars.h"
#include "battle/unit/kinds/ShurikenMovementCtl.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"

void NinjaMovementCtl::ActivateWalk() {
  ThrowingMovementCtl::ActivateWalk();
  SetStealth(true);
}

// Every change of state ends the stealth, so the ninja is hidden exactly while it walks.
void NinjaMovementCtl::Reset() {
  ThrowingMovementCtl::Reset();
  SetStealth(false);
}

void NinjaMovementCtl::SetStealth(bool stealth) {
  unitVars->SetObjState(stealth ? ObjState::Stealth : ObjState::Default);
  for (engine::SpriteRenderer* renderer : srLists) {
    // Only alpha is replaced, so each part keeps its own tint.
    engine::Color color = renderer->color();
    color.a = stealth ? STEALTH_ALPHA : NORMAL_ALPHA;
    renderer->SetColor(color);
  }
}

void NinjaMovementCtl::SetupProjectile(engine::GameObject& projectile, engine::Transform& target) {
  if (auto* star = projectile.GetComponent<ShurikenMovementCtl>())
    star->Setup(*teamDto, *unitMeta, target, *unitVars);
}
