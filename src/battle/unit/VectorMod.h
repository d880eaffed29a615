// Vector and pointer helpers of the battle and the editor.
#pragma once

#include "platform/core/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace VectorMod {

float Cross2D(engine::Vector2 a, engine::Vector2 b);
// The angle in degrees from `from` to `to`, negative when clockwise; 0 for a null vector.
float AngleWithSign(engine::Vector2 from, engine::Vector2 to);
// The angle from `from` to `to` counted counter-clockwise, in [0, 360).
float Angle360(engine::Vector2 from, engine::Vector2 to);
// A canvas drag turned into a world drag along the camera's axes.
engine::Vector3 NiceDiff(engine::Vector2 canvasDiff, const engine::Camera& camera, bool isOpposit);
// The main camera's world point under a screen point, at depth `z`.
engine::Vector3 PointerToWorldPos(engine::Vector2 screenPos, float z);
engine::Vector3 PointerDeltaToWorldDelta(engine::Vector2 delta);
// Euler angles with z in (-180, 180].
engine::Vector3 To180Euler(engine::Vector3 euler);
// Mirrors the object when it stands at x >= 0.
void SetInitialRotation(engine::Transform& tfm);
engine::Vector3 ClampPos(engine::Vector3 pos, engine::Vector2 min, engine::Vector2 max);

}  // namespace VectorMod
