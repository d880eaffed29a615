/*
 * Shows the cloud child only while the carrier's own renderer has no picture.
 */
#include "battle/templates/CarrierLook.h"

#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"

void CarrierLook::OnEnable() {
  const auto* own = GetComponent<engine::SpriteRenderer>();
  cloud_->SetActive(!(own && own->sprite()));
}
