/*
 * Copies the gauge's holding state to the dots' active flags, touching them only when it changes.
 */
#include "battle/scene/AimPreview.h"

#include "battle/catapult/TapShootCtl.h"
#include "platform/core/GameObject.h"

void AimPreview::LateUpdate() {
  const bool aiming = tapShootCtl_->Gauge().IsHolding();
  if (aiming == shown_)
    return;
  shown_ = aiming;
  for (engine::GameObject* dot : dots_)
    dot->SetActive(aiming);
}
