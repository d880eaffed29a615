// The base of every 2D collider: a shape on the object's layer, solid or a trigger, attached
// to the nearest rigidbody in the object or its parents, or standing still on its own.
// The attachment is chosen when the collider or the rigidbody is enabled (not on SetParent);
// a child collider follows changes of its own local transform and of its scale.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyPose.h"
#include "platform/physics/ColliderShape.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // In the object's local space (scaled with it).
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  // Layers this collider never touches, whatever the collision matrix allows (0: none).
  std::int32_t excludeLayers() const { return excludeLayers_; }
  void SetExcludeLayers(std::int32_t layerMask);
  // Whether the matrix-independent part of the filter lets this collider touch `other`.
  bool AcceptsContactWith(const Collider2D& other) const;

  // The rigidbody this collider moves with; null for a static collider.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // True while the collider takes part in contacts and queries.
  bool isSimulated() const;
  // The layer the collider was filtered with (its object's layer).
  int layer() const { return layer_; }
  // Order of creation: queries list their hits in this order.
  std::uint64_t creationId() const { return creationId_; }

  ColliderShape worldShape() const;
  Rect bounds() const { return worldShape().Bounds(); }
  // The point of the collider nearest to `position`; `position` itself when inside.
  Vector2 ClosestPoint(Vector2 position) const { return worldShape().ClosestPoint(position); }
  bool OverlapPoint(Vector2 point) const { return worldShape().Contains(point); }

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;

 protected:
  // The kind's shape for a given world centre, rotation and absolute scale.
  virtual ColliderShape ShapeAt(Vector2 center, float angleDegrees, Vector2 absScale) const = 0;
  // Rebuilds the shape after a change of its size.
  void Reshape();

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld;

  Rigidbody2D* FindRigidbody() const;
  void Attach(Rigidbody2D* rigidbody);
  void Detach();
  // The rigidbody's body is gone and took the fixture with it.
  void ForgetBody();
  void CreateFixture(b2Body& body, const BodyPose& frame);
  void RebuildFixture();
  Vector2 AbsoluteScale() const;
  BodyPose LocalPlacement() const;
  bool MovedOnItsRigidbody() const;
  // Called by the world before each step: follows moves of the transform.
  void SyncBeforeStep();

  b2Fixture* fixture_ = nullptr;
  b2Body* staticBody_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::size_t registryIndex_ = 0;
  std::size_t layerIndex_ = 0;  // among the world's colliders of its layer
  BodyPose staticPose_;
  Vector2 builtScale_;
  BodyPose builtPlacement_;  // the object's pose relative to the rigidbody's, for child colliders
  std::uint64_t creationId_;
  int layer_ = 0;
  Vector2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  std::int32_t excludeLayers_ = 0;
  bool isTrigger_ = false;
  bool wantsFixture_ = false;
};

}  // namespace engine
