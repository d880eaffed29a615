// Position, z rotation and scale of a game object, local to its parent.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

// A 2D affine map (rotation, scale, translation) plus a z offset.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: x' = a*x + c*y, y' = b*x + d*y
  float tx = 0, ty = 0, tz = 0;

  Vector3 Apply(Vector3 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
  }
  Affine2D operator*(const Affine2D& o) const;
  Affine2D Inverse() const;
  float Determinant() const { return a * d - b * c; }
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  // Rotation about z in degrees.
  float localRotationZ() const { return localRotationZ_; }
  void SetLocalRotationZ(float degrees) {
    localRotationZ_ = degrees;
    Touch();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotationZ() const;
  void SetRotationZ(float worldDegrees);
  Vector3 lossyScale() const;

  // Unit vectors of the local x and y axes in world space.
  Vector2 right() const;
  Vector2 up() const;

  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const {
    return LocalToWorld().Inverse().Apply(world);
  }
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

  Affine2D LocalMatrix() const;
  Affine2D LocalToWorld() const;

  // Grows with every write to this transform or to one of its parents and with every change of
  // parent: while it stays the same, so do the world position, rotation and scale.
  std::uint64_t poseStamp() const;
  // Called on every write (and by GameObject when the parent changes).
  void Touch() { stamp_ = lastStamp_.fetch_add(1, std::memory_order_relaxed) + 1; }

 private:
  GameObject* owner_;
  Vector3 localPosition_{};
  float localRotationZ_ = 0.0f;
  Vector3 localScale_ = Vector3::One();
  std::uint64_t stamp_ = 0;
  static inline std::atomic<std::uint64_t> lastStamp_{0};
};

}  // namespace engine
