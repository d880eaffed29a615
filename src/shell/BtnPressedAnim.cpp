/*
 * Scales the target down on press and back on release, between two sizes that Awake takes once.
 */
#include "shell/BtnPressedAnim.h"

#include "platform/core/Transform.h"
#include "platform/core/Tween.h"

void BtnPressedAnim::Awake() {
  if (!target)
    target = &transform();
  from = target->localScale();
  to = from * SCALE_F;
}

void BtnPressedAnim::OnPointerDown(engine::PointerEventData&) {
  ScaleTo(to, durationDown, engine::Ease::OutQuad);
}

void BtnPressedAnim::OnPointerUp(engine::PointerEventData&) {
  ScaleTo(from, durationUp, engine::Ease::OutElastic);
}

void BtnPressedAnim::ScaleTo(engine::Vector3 scale, float duration, engine::Ease ease) {
  // A quick release would otherwise leave the press tween running against the new one.
  engine::KillTweensOf(*target);
  engine::DoScale(*target, scale, duration).SetEase(ease);
}
