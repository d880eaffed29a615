/*
 * Measures signed and full-turn angles and turns screen input into world positions and drags. Both
 * public angle functions take their size from the arc cosine and their side from the sign of the
 * 2D cross product. The pointer conversions need a main camera and throw std::logic_error without
 * one, while NiceDiff uses the camera it is given.
 */
#include "battle/unit/VectorMod.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace VectorMod {

namespace {
constexpr double kMinLength = 1e-15;

float UnsignedAngle(engine::Vector2 a, engine::Vector2 b) {
  const double la = std::hypot(double(a.x), double(a.y));
  const double lb = std::hypot(double(b.x), double(b.y));
  if (la < kMinLength || lb < kMinLength)
    return 0.0f;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
  // return NaN; the clamp prevents that.
  const double cosine = std::clamp((double(a.x) * b.x + double(a.y) * b.y) / (la * lb), -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

const engine::Camera& MainCamera() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera)
    throw std::logic_error("メインカメラがありません。");
  return *camera;
}
}  // namespace

float Cross2D(engine::Vector2 a, engine::Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

float AngleWithSign(engine::Vector2 from, engine::Vector2 to) {
  const float angle = UnsignedAngle(from, to);
  const float cross = Cross2D(from, to);
  return cross < 0.0f ? -angle : angle;
}

float Angle360(engine::Vector2 from, engine::Vector2 to) {
  const float angle = UnsignedAngle(from, to);
  // From (1,0) to (0,-1) the angle is 90 and the cross product -1, which gives 270.
  return Cross2D(from, to) >= 0.0f ? angle : 360.0f - angle;
}

engine::Vector3 NiceDiff(engine::Vector2 canvasDiff, const engine::Camera& camera, bool isOpposit) {
  const float s = isOpposit ? -1.0f : 1.0f;
  // World units per pixel: a size of 5 on 1000 pixels gives 5 / 1000 * 2 = 0.01.
  const float k = s * camera.orthographicSize() / static_cast<float>(camera.pixelHeight()) * 2.0f;
  const engine::Transform& tfm = camera.gameObject().transform();
  const engine::Vector2 world = tfm.right() * canvasDiff.x + tfm.up() * canvasDiff.y;
  return engine::Vector3{world} * k;
}

engine::Vector3 PointerToWorldPos(engine::Vector2 screenPos, float z) {
  engine::Vector3 p = MainCamera().ScreenToWorldPoint({screenPos.x, screenPos.y, 0.0f});
  p.z = z;
  return p;
}

engine::Vector3 PointerDeltaToWorldDelta(engine::Vector2 delta) {
  const engine::Camera& camera = MainCamera();
  // Subtracting the world point of the screen origin cancels the camera's position and leaves a
  // pure displacement.
  return camera.ScreenToWorldPoint({delta.x, delta.y, 0.0f}) -
         camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
}

engine::Vector3 To180Euler(engine::Vector3 euler) {
  // Takes off one turn at most: 270 becomes -90, while 180 stays.
  if (euler.z > 180.0f)
    euler.z -= 360.0f;
  return euler;
}

void SetInitialRotation(engine::Transform& tfm) {
  if (tfm.position().x < 0.0f)
    return;
  engine::Vector3 scale = tfm.localScale();
  scale.x = -scale.x;
  tfm.SetLocalScale(scale);
}

engine::Vector3 ClampPos(engine::Vector3 pos, engine::Vector2 min, engine::Vector2 max) {
  return {engine::mathf::Clamp(pos.x, min.x, max.x), engine::mathf::Clamp(pos.y, min.y, max.y),
          pos.z};
}

}  // namespace VectorMod
