/*
 * Computes the heights the catapult may take between two walls and converts lengths between pixels
 * and world units for an orthographic camera.
 */
#include "battle/catapult/HeightRange.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Transform.h"

HeightRange HeightRange::BetweenWalls(float wallBottomY, float wallTopY, float halfHeight) {
  float low = wallBottomY + halfHeight;
  float high = wallTopY - halfHeight;
  // Walls at 0 and 2 with a half height of 1.5 give low 1.5 and high 0.5, so both become 1. This
  // also keeps the limits ordered, which std::clamp in Clamp requires.
  if (low > high)
    low = high = (wallBottomY + wallTopY) / 2.0f;
  return {low, high};
}

HeightRange HeightRange::ForPicture(const engine::GameObject& catapult,
                                    const engine::Transform& wallBottomTfm,
                                    const engine::Transform& wallTopTfm) {
  auto* picture = catapult.GetComponentInChildren<engine::SpriteRenderer>();
  const float halfHeight = picture ? picture->bounds().height / 2.0f : 0.0f;
  return BetweenWalls(wallBottomTfm.position().y, wallTopTfm.position().y, halfHeight);
}

float HeightRange::PixelsToWorld(float pixels, float orthographicSize, float cameraPixelHeight) {
  // The view is 2 × size high, so 100 pixels at size 5 and pixel height 1000 are 1 world unit.
  return pixels * 2.0f * orthographicSize / cameraPixelHeight;
}

float HeightRange::WorldToPixels(float world, float orthographicSize, float cameraPixelHeight) {
  return world * cameraPixelHeight / (2.0f * orthographicSize);
}

float HeightRange::Clamp(float y) const {
  return std::clamp(y, WORLD_MIN_Y, WORLD_MAX_Y);
}
