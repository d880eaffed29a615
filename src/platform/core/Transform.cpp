/*
 * Works out world poses by walking up the parents on each call; no matrix is cached, so a read
 * right after a write to a parent is already current. Positions go through the combined matrix,
 * while rotation and scale are folded from the stored local values. World setters convert to local
 * values against the parent and call Touch, which makes poseStamp grow.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

// Applies `o` first and then this map, so a chain is written parent * child. The z offsets just
// add up, unscaled.
Affine2D Affine2D::operator*(const Affine2D& o) const {
  Affine2D r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.tz = tz + o.tz;
  return r;
}

Affine2D Affine2D::Inverse() const {
  float det = Determinant();
  Affine2D r;
  // A collapsed scale has no inverse, so only the translation is undone and the division by zero
  // is avoided.
  if (std::fabs(det) < 1e-12f) {
    r.tx = -tx;
    r.ty = -ty;
    r.tz = -tz;
    return r;
  }
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Affine2D Transform::LocalMatrix() const {
  float rad = localRotationZ_ * mathf::kDeg2Rad;
  float cs = std::cos(rad);
  float sn = std::sin(rad);
  Affine2D m;
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  return m;
}

Affine2D Transform::LocalToWorld() const {
  Affine2D m = LocalMatrix();
  for (Transform* p = parent(); p; p = p->parent())
    m = p->LocalMatrix() * m;
  return m;
}

// Stamps come from one shared counter, so the latest write in the chain holds the largest.
std::uint64_t Transform::poseStamp() const {
  std::uint64_t stamp = stamp_;
  for (Transform* p = parent(); p; p = p->parent())
    stamp = std::max(stamp, p->stamp_);
  return stamp;
}

Vector3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Touch();
}

float Transform::rotationZ() const {
  float r = localRotationZ_;
  for (Transform* p = parent(); p; p = p->parent()) {
    bool mirrored = p->localScale_.x * p->localScale_.y < 0.0f;
    r = p->localRotationZ_ + (mirrored ? -r : r);
  }
  return r;
}

void Transform::SetRotationZ(float worldDegrees) {
  Touch();
  Transform* p = parent();
  if (!p) {
    localRotationZ_ = worldDegrees;
    return;
  }
  // A mirrored parent chain turns local angles the other way. Under a parent scaled (-1, 1) at 30
  // degrees, world 50 gives rel 20 and local -20, which rotationZ reads back as 30 + 20.
  bool mirrored = p->LocalToWorld().Determinant() < 0.0f;
  float rel = worldDegrees - p->rotationZ();
  localRotationZ_ = mirrored ? -rel : rel;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

Vector2 Transform::right() const {
  Affine2D m = LocalToWorld();
  return Vector2{m.a, m.b}.Normalized();
}

Vector2 Transform::up() const {
  Affine2D m = LocalToWorld();
  return Vector2{m.c, m.d}.Normalized();
}

}  // namespace engine
