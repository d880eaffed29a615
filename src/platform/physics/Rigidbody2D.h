// A body that the physics moves: forces, velocity, mass, drag, gravity and constraints.
// The body exists while the component is enabled on an active object; its colliders are the
// enabled colliders on the object and its children that have no nearer rigidbody.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyPose.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

// Kinematic bodies move only by velocity or MovePosition. As in Box2D, contacts (and so
// collision and trigger callbacks) need at least one dynamic body.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied over the next physics tick. Impulse: changes the velocity at once.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // A body that is not simulated takes no part in contacts or queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // The body's mass, whatever the area of its colliders; throws on a value not above 0.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // Keeps the body at its height: no gravity, no vertical velocity, no vertical push.
  bool freezePositionY() const { return freezePositionY_; }
  void SetFreezePositionY(bool freeze);
  // Continuous collision against other moving bodies too (fast projectiles), in every tick.
  bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool continuous);
  // Continuous collision only in the ticks where the body, unhindered, would travel farther
  // than `distance`: a body too slow to pass through anything costs what a discrete one does.
  // 0 leaves the choice to SetContinuousCollision. Throws on a negative or non-finite value.
  float continuousBeyond() const { return continuousBeyond_; }
  void SetContinuousCollisionBeyond(float distance);
  // Whether the body is stepped continuously in the coming (or the last) tick.
  bool isContinuousNow() const;

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose; setting it moves the body and the transform at once.
  Vector2 position() const;
  void SetPosition(Vector2 position);
  float rotation() const;
  void SetRotation(float degrees);
  // Moves the body to the target during the next tick, sweeping through what lies between.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  void WakeUp();
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider2D;
  friend class PhysicsWorld;

  struct PendingMove {
    bool position = false;
    bool rotation = false;
    Vector2 target;
    float angleDegrees = 0.0f;
    Vector2 velocityBefore;
    float angularVelocityBefore = 0.0f;
  };

  void CreateBody();
  void DestroyBody();
  void AttachColliders();
  void ApplyMass();
  void ApplyGravityScale();
  // Drops the body when the world goes first.
  void ForgetBody();
  // Called by the world around each step. True when the body could pass through something
  // in this tick: it travels farther than a quarter of half its own thinnest side or of
  // `staticReach`.
  bool SyncBeforeStep(float dt, float staticReach);
  void SyncAfterStep();
  void StartMove(float dt);
  void FinishMove();
  void HoldHeight();
  // Under SetContinuousCollisionBeyond: continuous in this tick when the travel is long.
  void ChooseContinuity(float dt);
  float UnhinderedTravel(float dt) const;
  bool MightTunnel(float dt, float staticReach);
  // Half the thinnest side among the body's colliders.
  float OwnReach();
  void CopyPoseToTransform();
  void Teleport(const BodyPose& pose);

  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::size_t registryIndex_ = 0;
  std::vector<Collider2D*> colliders_;
  BodyPose transformPose_;            // the transform's pose at the last sync
  std::uint64_t transformStamp_ = 0;  // its pose stamp when transformPose_ was last known right
  Vector2 bodyPosition_;              // the body's pose at the last sync
  float bodyAngle_ = 0.0f;            // radians
  PendingMove move_;
  float frozenY_ = 0.0f;
  Vector2 velocity_;  // kept while there is no body
  float angularVelocity_ = 0.0f;
  Vector2 pendingForce_;  // continuous forces added since the last tick
  float continuousBeyond_ = 0.0f;
  float ownReach_ = 0.0f;
  bool ownReachKnown_ = false;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  bool simulated_ = true;
  bool freezeRotation_ = false;
  bool freezePositionY_ = false;
  bool continuous_ = false;
};

}  // namespace engine
