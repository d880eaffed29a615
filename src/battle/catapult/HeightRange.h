// The heights the catapult may be moved between, and the screen-to-world conversion of the
// height controls.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct HeightRange {
  float WORLD_MIN_Y = 0.0f;
  float WORLD_MAX_Y = 0.0f;

  // The catapult's picture of the given half height stays between the walls. When it does not
  // fit, both limits are the middle of the gap.
  static HeightRange BetweenWalls(float wallBottomY, float wallTopY, float halfHeight);
  // The same for the first picture on `catapult` or under it (none: half height 0).
  static HeightRange ForPicture(const engine::GameObject& catapult,
                                const engine::Transform& wallBottomTfm,
                                const engine::Transform& wallTopTfm);
  // Pixels × 2 × orthographic size / pixel height of the camera.
  static float PixelsToWorld(float pixels, float orthographicSize, float cameraPixelHeight);
  // The inverse: world units × pixel height / (2 × orthographic size).
  static float WorldToPixels(float world, float orthographicSize, float cameraPixelHeight);

  float Clamp(float y) const;
};
