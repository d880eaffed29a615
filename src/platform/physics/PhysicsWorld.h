// The 2D physics of the engine on Box2D: steps the world each fixed tick, keeps bodies and
// transforms in step, filters contacts by a 32-layer collision matrix, answers overlap queries
// and delivers collision and trigger callbacks once the step is over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"

class b2World;
class b2Shape;
struct b2AABB;
struct b2Transform;

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::int32_t kAllLayers = -1;
  static constexpr float kStepSeconds = 0.02f;

  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world installed in the running engine; throws std::logic_error when there is none.
  static PhysicsWorld& Get();

  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  // Solver iterations per step (8 and 3 unless changed); throws on values below 1.
  void SetIterations(int velocityIterations, int positionIterations);

  // The collision matrix over layers 0..31, symmetric, everything colliding at first.
  // Throws std::out_of_range naming a layer outside 0..31.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
    SetLayerCollision(layerA, layerB, !ignore);
  }
  bool GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !GetLayerCollision(layerA, layerB);
  }
  static int RequireLayer(int layer);

  // Whether queries report triggers (they do unless switched off).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) {
    queriesHitTriggers_ = hit;
    ChangeQueries();
  }

  // Changes whenever an overlap query could answer differently: at every step, and whenever a
  // collider joins, leaves, changes shape or layer, or its body stops or starts being simulated.
  // Between two changes the same query gives the same answer.
  std::uint64_t queryEpoch() const { return queryEpoch_; }
  void ChangeQueries() { ++queryEpoch_; }

  // Overlap queries on the colliders whose layer is in `layerMask`, as the bodies stood after
  // the last tick (a transform moved since is seen from the next tick on). Exact shapes; bodies
  // that are not simulated are left out. "All" results come in order of collider creation,
  // and a single result is the first of them.
  Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees,
                         std::int32_t layerMask = kAllLayers);
  std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                         std::int32_t layerMask = kAllLayers);
  Collider2D* OverlapCircle(Vector2 center, float radius, std::int32_t layerMask = kAllLayers);
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                            std::int32_t layerMask = kAllLayers);
  Collider2D* OverlapPoint(Vector2 point, std::int32_t layerMask = kAllLayers);
  // Fills `results` (cleared first) with every collider overlapping `shape`; the
  // allocation-free form of the queries above.
  void Overlap(const ColliderShape& shape, std::int32_t layerMask,
               std::vector<Collider2D*>& results);

  // Each fixed tick: transforms into bodies, step, bodies into transforms, callbacks.
  void FixedStep() override;

  // Whether the last tick ran Box2D's continuous pass: only when some awake body could pass
  // through something in it (a bullet body, or one travelling farther than an eighth of its
  // own thinnest side or of the thinnest static collider).
  bool steppedContinuously() const;

  std::size_t bodyCount() const;
  // The Box2D world, for the physics implementation files.
  b2World& box2d();

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;

  void Enlist(Rigidbody2D& body);
  void Delist(Rigidbody2D& body);
  void Enlist(Collider2D& collider);
  void Delist(Collider2D& collider);
  // Moves a collider to the members of its new layer.
  void Relayer(Collider2D& collider, int oldLayer);
  // The overlap search over the members of the mask's layers, when they are few.
  bool ScanLayers(const b2Shape& shape, const b2Transform& xf, const b2AABB& aabb,
                  std::int32_t layerMask, std::vector<Collider2D*>& results);
  template <class T>
  static void AddEntry(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveEntry(std::vector<T*>& list, T& item);
  static void AddMember(std::vector<Collider2D*>& members, Collider2D& collider);
  static void RemoveMember(std::vector<Collider2D*>& members, Collider2D& collider);
  void RefilterLayers(int layerA, int layerB);
  // Half the thinnest side of the static colliders, measured again after they change.
  float StaticReach();
  void StaticsChanged();
  void DispatchContacts();

  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
  std::uint64_t queryEpoch_ = 0;
};

}  // namespace engine
