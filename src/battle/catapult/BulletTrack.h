// The flight of a launched carrier under gravity, as the aiming preview draws it.
// Angles in degrees, times in seconds.
#pragma once

class BulletTrack {
 public:
  static float GetBulletTrackX(float v0, float theta, float t, float x0);
  // v0 is the vertical speed (the sine already applied); gravityY is negative.
  static float GetBulletTrackY(float v0, float theta, float t, float y0, float gravityY);
  // The same under the physics world's gravity.
  static float GetBulletTrackY(float v0, float theta, float t, float y0);
  static float GetInitVeclocityY(float initSpeed, float angle);
  static float GetInitVeclocityX(float initSpeed) { return initSpeed; }
};
