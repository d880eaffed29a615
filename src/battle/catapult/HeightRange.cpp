#include "battle/catapult/HeightRange.h"

#include <algorithm>

HeightRange HeightRange::BetweenWalls(float wallBottomY, float wallTopY, float halfHeight) {
  float low = wallBottomY + halfHeight;
  float high = wallTopY - halfHeight;
  if (low > high)
    low = high = (wallBottomY + wallTopY) / 2.0f;
  return {low, high};
}

float HeightRange::PixelsToWorld(float pixels, float orthographicSize, float cameraPixelHeight) {
  return pixels * 2.0f * orthographicSize / cameraPixelHeight;
}

float HeightRange::Clamp(float y) const {
  return std::clamp(y, WORLD_MIN_Y, WORLD_MAX_Y);
}
