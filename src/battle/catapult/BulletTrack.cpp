/*
 * Computes points of a parabola with constant horizontal speed and gravity acting on y. The x
 * formula takes the full launch speed and applies the cosine itself, while the y formula expects
 * the result of GetInitVeclocityY.
 */
#include "battle/catapult/BulletTrack.h"

#include <cmath>

#include "platform/physics/Physics2D.h"

namespace {

float ToRadians(float degrees) {
  return degrees * engine::mathf::kDeg2Rad;
}

// +1 for every aim angle; the vertical speed already holds the direction.
float SignOf(float theta) {
  return std::signbit(ToRadians(theta)) ? -1.0f : 1.0f;
}

}  // namespace

float BulletTrack::GetBulletTrackX(float v0, float theta, float t, float x0) {
  return v0 * t * std::cos(ToRadians(theta)) + x0;
}

float BulletTrack::GetBulletTrackY(float v0, float theta, float t, float y0, float gravityY) {
  // Gravity is added because it is negative: speed 5, gravity -10 and t = 0.5 give 2.5 - 1.25, or
  // 1.25 above y0.
  return v0 * SignOf(theta) * t + 0.5f * gravityY * t * t + y0;
}

float BulletTrack::GetBulletTrackY(float v0, float theta, float t, float y0) {
  return GetBulletTrackY(v0, theta, t, y0, engine::Physics2D::gravity().y);
}

float BulletTrack::GetInitVeclocityY(float initSpeed, float angle) {
  return std::sin(ToRadians(angle)) * initSpeed;
}
