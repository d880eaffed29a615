/*
 * Refits the stand every frame, so its top stays at the body's bottom and its foot on the floor.
 */
#include "battle/catapult/CatapultStand.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"

float CatapultStand::Height() const {
  // Origin at 3, bodyBottom_ 0.5 and floor at -1 give 3.5.
  return std::max(0.0f, transform().position().y - bodyBottom_ - floorY_);
}

void CatapultStand::Fit() {
  const float height = Height();
  stand_.SetEnabled(height > 0.0f);
  stand_.transform().SetLocalPosition({0.0f, -bodyBottom_, 0.0f});
  stand_.SetSize({width_, height});
}
