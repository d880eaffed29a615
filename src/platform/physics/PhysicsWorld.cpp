/*
 * Runs a Box2D world one fixed tick at a time and answers overlap queries about it. A tick copies
 * transforms into bodies, steps, copies the results back and only then calls components, because
 * contacts are merely recorded while Box2D is stepping. Queries either test the members of the
 * chosen layers one by one or walk the broad phase, and both routes end in the same exact shape
 * test and the same sort. Colliders sit in a general list and in a list for their layer, each with
 * a stored index, and changes to them advance the query epoch.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/B2Bridge.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using b2bridge::FromB2;
using b2bridge::ToB2;

namespace {

constexpr int kDefaultVelocityIterations = 8;
constexpr int kDefaultPositionIterations = 3;

// The user data must hold the address as a Collider2D pointer, not as a pointer to a derived kind,
// since reinterpret_cast adjusts nothing.
Collider2D& ColliderOf(b2Fixture& fixture) {
  return *reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

// The cast to unsigned makes the shift fill with zeros, also for a negative mask. With mask 258
// (bits 1 and 8), layer 8 gives 258 >> 8 = 1 and matches, while layer 2 gives 64, whose lowest bit
// is 0. The layer must lie in 0..31.
bool InMask(std::int32_t layerMask, int layer) {
  return (static_cast<std::uint32_t>(layerMask) >> layer) & 1u;
}

// One side of a contact that began during the step.
struct ContactSide {
  // These pointers own nothing. An earlier callback may have destroyed the object by the time the
  // event is delivered, which is what the weak pointer beside them reveals.
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  std::weak_ptr<void> alive;
  Vector2 velocity;
};

struct ContactEvent {
  ContactSide a;
  ContactSide b;
  bool trigger = false;
  Vector2 normal;  // from a to b
  std::array<Vector2, 2> points{};
  std::array<float, 2> separations{};
  // Stays 0 for triggers; otherwise it says how many entries of the two arrays are filled, at most
  // 2.
  int pointCount = 0;
};

// Takes the velocity during the step, before the solver answers this contact, so an impact is
// reported with its incoming speed and not with what is left after it.
ContactSide SideOf(b2Fixture& fixture) {
  Collider2D& collider = ColliderOf(fixture);
  return {&collider, collider.attachedRigidbody(), collider.gameObject().lifetime(),
          FromB2(fixture.GetBody()->GetLinearVelocity())};
}

// Lets two fixtures touch when the collision matrix allows their layers to.
class LayerFilter : public b2ContactFilter {
 public:
  LayerFilter() { matrix.fill(~0u); }
  // Reading one row is enough because SetLayerCollision writes both rows of a pair.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider2D& ca = ColliderOf(*a);
    const Collider2D& cb = ColliderOf(*b);
    return ((matrix[ca.layer()] >> cb.layer()) & 1u) && ca.AcceptsContactWith(cb);
  }
  std::array<std::uint32_t, PhysicsWorld::kLayerCount> matrix;
};

// Notes the contacts that begin during a step; they are delivered after it.
class ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(std::vector<ContactEvent>& events) : events_(events) {}
  // Box2D is locked while it calls this, so bodies and fixtures cannot be created or destroyed
  // here. Game callbacks may want to do just that, hence the record instead of a direct call.
  void BeginContact(b2Contact* contact) override {
    ContactEvent& e = events_.emplace_back();
    e.a = SideOf(*contact->GetFixtureA());
    e.b = SideOf(*contact->GetFixtureB());
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // A sensor contact has no manifold points, so the normal and points keep their defaults.
    if (e.trigger)
      return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from fixture A to fixture B, which matches sides a and b as filled
    // above.
    e.normal = FromB2(manifold.normal);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
      e.points[i] = FromB2(manifold.points[i]);
      e.separations[i] = manifold.separations[i];
    }
  }

 private:
  std::vector<ContactEvent>& events_;
};

// Collects the fixtures whose shape really overlaps the query shape.
class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(const b2Shape& shape, const b2Transform& xf, std::int32_t layerMask,
               bool hitTriggers, std::vector<Collider2D*>& results)
      : shape_(shape), xf_(xf), mask_(layerMask), hitTriggers_(hitTriggers), results_(results) {}
  // The broad phase reports candidates by enlarged boxes, so the exact test decides. Each path
  // returns true because false would end the query early.
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D& collider = ColliderOf(*fixture);
    if (!InMask(mask_, collider.layer()))
      return true;
    if (fixture->IsSensor() && !hitTriggers_)
      return true;
    if (b2bridge::ShapesOverlap(shape_, xf_, *fixture->GetShape(),
                                fixture->GetBody()->GetTransform()))
      results_.push_back(&collider);
    return true;
  }

 private:
  const b2Shape& shape_;
  b2Transform xf_;
  std::int32_t mask_;
  bool hitTriggers_;
  std::vector<Collider2D*>& results_;
};

bool Alive(const ContactSide& side) {
  return !side.alive.expired();
}

bool Receives(const ContactSide& side) {
  GameObject& object = side.collider->gameObject();
  return Alive(side) && !object.isDestroyed() && object.activeInHierarchy();
}

// Calls `deliver` on every component of the collider's object and of its rigidbody's object.
template <class Fn>
void DeliverTo(const ContactSide& side, Fn&& deliver) {
  if (!Receives(side))
    return;
  GameObject* receivers[2] = {&side.collider->gameObject(), nullptr};
  // When the collider and its rigidbody share one object, the second slot stays null so that its
  // components are not called twice.
  if (side.rigidbody && &side.rigidbody->gameObject() != receivers[0])
    receivers[1] = &side.rigidbody->gameObject();
  for (GameObject* receiver : receivers) {
    if (!receiver)
      continue;
    const auto& components = receiver->components();
    // The size is read again on each pass and the lifetime checked before each call, since a
    // callback may add components or destroy the object.
    for (std::size_t i = 0; i < components.size() && Alive(side); ++i)
      deliver(*components[i]);
  }
}

Collision2D CollisionFor(const ContactEvent& e, const ContactSide& self, const ContactSide& other,
                         Vector2 normalIntoSelf) {
  Collision2D collision;
  collision.collider = other.collider;
  collision.rigidbody = other.rigidbody;
  collision.gameObject = &other.collider->gameObject();
  collision.otherCollider = self.collider;
  collision.otherRigidbody = self.rigidbody;
  // The other's velocity as seen by the receiver: a receiver moving at (3, 0) into a resting wall
  // gets (-3, 0).
  collision.relativeVelocity = other.velocity - self.velocity;
  collision.contactCount = e.pointCount;
  for (int i = 0; i < e.pointCount; ++i)
    collision.contacts[i] = {e.points[i], normalIntoSelf, e.separations[i]};
  return collision;
}

void DeliverTrigger(const ContactSide& self, const ContactSide& other) {
  if (!Alive(other))
    return;
  DeliverTo(self, [&](Component& c) { c.OnTriggerEnter2D(*other.collider); });
}

// The other side is checked before the Collision2D is built, because building it reads that
// collider's object. The side delivered first may have destroyed it in its callback.
void DeliverCollision(const ContactEvent& e, const ContactSide& self, const ContactSide& other,
                      Vector2 normalIntoSelf) {
  if (!Alive(other))
    return;
  Collision2D collision = CollisionFor(e, self, other, normalIntoSelf);
  DeliverTo(self, [&](Component& c) { c.OnCollisionEnter2D(collision); });
}

}  // namespace

struct PhysicsWorld::Impl {
  Impl() : world(b2Vec2(0.0f, -9.81f)), recorder(events) {
    world.SetContactFilter(&filter);
    world.SetContactListener(&recorder);
  }

  b2World world;
  LayerFilter filter;
  std::vector<ContactEvent> events;
  ContactRecorder recorder;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  // The colliders of each layer, for queries over sparse layers.
  std::array<std::vector<Collider2D*>, PhysicsWorld::kLayerCount> layerMembers;
  // Scratch list shared by the single and "All" queries; it keeps its capacity between calls, and
  // each query overwrites it.
  std::vector<Collider2D*> hits;
  // Cached result of StaticReach, valid only while staticReachKnown is true.
  float staticReach = 0.0f;
  bool staticReachKnown = false;
  int velocityIterations = kDefaultVelocityIterations;
  int positionIterations = kDefaultPositionIterations;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world forget their bodies; b2World frees them.
  for (Rigidbody2D* body : impl_->bodies)
    body->ForgetBody();
  for (Collider2D* collider : impl_->colliders) {
    collider->fixture_ = nullptr;
    collider->staticBody_ = nullptr;
    collider->rigidbody_ = nullptr;
    collider->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Get() {
  return Engine::Current().GetSystem<PhysicsWorld>();
}

b2World& PhysicsWorld::box2d() {
  return impl_->world;
}

std::size_t PhysicsWorld::bodyCount() const {
  return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

Vector2 PhysicsWorld::gravity() const {
  return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  impl_->world.SetGravity(ToB2(checks::RequireFinite(gravity, "gravity")));
  // Box2D applies no gravity to sleeping bodies, so a resting body would otherwise ignore the new
  // value until something woke it.
  for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext())
    body->SetAwake(true);
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  // Both values are checked before either is stored, so a rejected call changes nothing.
  if (velocityIterations < 1 || positionIterations < 1)
    throw std::invalid_argument("solver iterations must be at least 1: velocity " +
                                std::to_string(velocityIterations) + ", position " +
                                std::to_string(positionIterations));
  impl_->velocityIterations = velocityIterations;
  impl_->positionIterations = positionIterations;
}

// Returns the layer so that the check can stand inside a shift or an index; shifting a 32-bit
// value by 32 or by a negative amount is undefined.
int PhysicsWorld::RequireLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount)
    throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0..31");
  return layer;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  auto& matrix = impl_->filter.matrix;
  // Both layers are checked here, before the matrix is indexed or changed. Separating layers 3 and
  // 5 clears bit 5 in row 3 and bit 3 in row 5; with equal layers both writes hit the same bit.
  std::uint32_t bitA = 1u << RequireLayer(layerA);
  std::uint32_t bitB = 1u << RequireLayer(layerB);
  if (collide) {
    matrix[layerA] |= bitB;
    matrix[layerB] |= bitA;
  } else {
    matrix[layerA] &= ~bitB;
    matrix[layerB] &= ~bitA;
  }
  RefilterLayers(layerA, layerB);
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
  return (impl_->filter.matrix[RequireLayer(layerA)] >> RequireLayer(layerB)) & 1u;
}

// Box2D consults the filter again for existing contacts only when told to, so without this, pairs
// already in contact would keep the old rule. A listed collider must have its fixture.
void PhysicsWorld::RefilterLayers(int layerA, int layerB) {
  for (Collider2D* collider : impl_->colliders)
    if (collider->layer() == layerA || collider->layer() == layerB)
      collider->fixture_->Refilter();
}

void PhysicsWorld::Overlap(const ColliderShape& shape, std::int32_t layerMask,
                           std::vector<Collider2D*>& results) {
  results.clear();
  b2Transform xf(ToB2(shape.center), b2Rot(shape.angleDegrees * mathf::kDeg2Rad));
  b2bridge::ShapeBuffer buffer;
  const b2Shape& queryShape = buffer.Build(shape, xf);
  b2AABB aabb;
  queryShape.ComputeAABB(&aabb, xf, 0);
  // ScanLayers returns false before adding anything, so the broad-phase query starts from an empty
  // list.
  if (!ScanLayers(queryShape, xf, aabb, layerMask, results)) {
    OverlapQuery query(queryShape, xf, layerMask, queriesHitTriggers_, results);
    impl_->world.QueryAABB(&query, aabb);
  }
  // Neither route yields a stable order: removals shuffle the layer lists, and the tree reports in
  // its own order. The sort makes results repeatable and puts the earliest created collider in
  // front.
  std::sort(results.begin(), results.end(), [](const Collider2D* a, const Collider2D* b) {
    return a->creationId() < b->creationId();
  });
}

// Units and projectiles are a few dozen colliders among hundreds of pieces: testing each of
// them is cheaper than walking the broad phase through the pieces. The same colliders match
// either way (a proxy's box always holds its shape).
bool PhysicsWorld::ScanLayers(const b2Shape& shape, const b2Transform& xf, const b2AABB& aabb,
                              std::int32_t layerMask, std::vector<Collider2D*>& results) {
  constexpr std::size_t kScanLimit = 64;
  const auto mask = static_cast<std::uint32_t>(layerMask);
  std::size_t members = 0;
  for (int layer = 0; layer < kLayerCount; ++layer)
    if ((mask >> layer) & 1u)
      members += impl_->layerMembers[layer].size();
  // Exactly 64 members are still scanned, 65 are not. Layers of 12 and 30 colliders make 42 and
  // are scanned; a third with 40 makes 82 and goes to the broad phase. An empty mask scans nothing
  // and succeeds with no hits.
  if (members > kScanLimit)
    return false;
  // The small margin lets a collider right at the edge reach the exact test instead of being
  // dropped by the box comparison.
  b2AABB reach = aabb;
  reach.lowerBound -= b2Vec2(b2_linearSlop, b2_linearSlop);
  reach.upperBound += b2Vec2(b2_linearSlop, b2_linearSlop);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!((mask >> layer) & 1u))
      continue;
    for (Collider2D* collider : impl_->layerMembers[layer]) {
      b2Fixture& fixture = *collider->fixture_;
      // This must come before GetAABB: the fixture of a disabled body has no broad-phase proxy and
      // so no box to read. The trigger rule mirrors the one in OverlapQuery.
      if (!fixture.GetBody()->IsEnabled() || (fixture.IsSensor() && !queriesHitTriggers_))
        continue;
      if (b2TestOverlap(reach, fixture.GetAABB(0)) &&
          b2bridge::ShapesOverlap(shape, xf, *fixture.GetShape(),
                                  fixture.GetBody()->GetTransform()))
        results.push_back(collider);
    }
  }
  return true;
}

Collider2D* PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angleDegrees,
                                     std::int32_t layerMask) {
  Overlap(ColliderShape::Box(checks::RequireFinite(center, "query box centre"),
                             {checks::RequireNonNegative(size.x, "query box width"),
                              checks::RequireNonNegative(size.y, "query box height")},
                             checks::RequireFinite(angleDegrees, "query box angle")),
          layerMask, impl_->hits);
  return impl_->hits.empty() ? nullptr : impl_->hits.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size,
                                                     float angleDegrees, std::int32_t layerMask) {
  // Runs the single query for its side effect of filling the shared list, then returns a copy that
  // later queries cannot change.
  OverlapBox(center, size, angleDegrees, layerMask);
  return impl_->hits;
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::int32_t layerMask) {
  Overlap(ColliderShape::Circle(checks::RequireFinite(center, "query circle centre"),
                                checks::RequireNonNegative(radius, "query circle radius")),
          layerMask, impl_->hits);
  return impl_->hits.empty() ? nullptr : impl_->hits.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 center, float radius,
                                                        std::int32_t layerMask) {
  OverlapCircle(center, radius, layerMask);
  return impl_->hits;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, std::int32_t layerMask) {
  return OverlapCircle(point, 0.0f, layerMask);
}

// The order matters: moved transforms must reach the bodies before the step, and the results must
// be back in the transforms before callbacks read them.
void PhysicsWorld::FixedStep() {
  const float dt = kStepSeconds;
  // Indexed loops: a sync may rebuild a fixture but never adds or removes an entry.
  const float staticReach = StaticReach();
  bool mightTunnel = false;
  // The compound |= calls SyncBeforeStep on each body even once the flag is true; a
  // short-circuiting || would leave the remaining bodies unsynced.
  for (std::size_t i = 0; i < impl_->bodies.size(); ++i)
    mightTunnel |= impl_->bodies[i]->SyncBeforeStep(dt, staticReach);
  for (std::size_t i = 0; i < impl_->colliders.size(); ++i)
    impl_->colliders[i]->SyncBeforeStep();
  // Box2D's continuous pass walks every contact once per impact it finds; a tick in which
  // nothing moves fast enough to pass through anything does not need it.
  impl_->world.SetContinuousPhysics(mightTunnel);
  // Drops events left over if a callback threw during the previous dispatch and so skipped the
  // clear at its end.
  impl_->events.clear();
  impl_->world.Step(dt, impl_->velocityIterations, impl_->positionIterations);
  for (std::size_t i = 0; i < impl_->bodies.size(); ++i)
    impl_->bodies[i]->SyncAfterStep();
  // Advanced before the callbacks, so that one comparing epochs does not reuse an answer from
  // before the step.
  ChangeQueries();
  DispatchContacts();
}

bool PhysicsWorld::steppedContinuously() const {
  return impl_->world.GetContinuousPhysics();
}

// Triggers stop nothing and colliders on a rigidbody are not static, so both are skipped. A 4 by
// 0.5 wall (half thickness 0.25) and a circle of radius 1 give 0.25; with no solid static collider
// the result is infinity, which sets no limit.
float PhysicsWorld::StaticReach() {
  if (impl_->staticReachKnown)
    return impl_->staticReach;
  float reach = std::numeric_limits<float>::infinity();
  for (const Collider2D* collider : impl_->colliders) {
    if (!collider->attachedRigidbody() && !collider->isTrigger())
      reach = std::min(reach, collider->worldShape().HalfThickness());
  }
  impl_->staticReach = reach;
  impl_->staticReachKnown = true;
  return reach;
}

void PhysicsWorld::StaticsChanged() {
  impl_->staticReachKnown = false;
}

void PhysicsWorld::DispatchContacts() {
  // Callbacks cannot add events: nothing steps the world until the next tick.
  for (const ContactEvent& e : impl_->events) {
    if (e.trigger) {
      DeliverTrigger(e.a, e.b);
      DeliverTrigger(e.b, e.a);
    } else {
      // The stored normal runs from a to b, but a receiver expects it pointing into itself. With a
      // on the left and normal (1, 0), a gets (-1, 0) and b gets (1, 0).
      DeliverCollision(e, e.a, e.b, -e.normal);
      DeliverCollision(e, e.b, e.a, e.normal);
    }
  }
  impl_->events.clear();
}

template <class T>
void PhysicsWorld::AddEntry(std::vector<T*>& list, T& item) {
  item.registryIndex_ = list.size();
  list.push_back(&item);
}

// Removes in constant time by moving the last entry into the gap. Taking B from [A, B, C, D]
// leaves [A, D, C] with D's index set to 1. The item must be in the list; if it is the last one,
// it is copied onto itself and popped.
template <class T>
void PhysicsWorld::RemoveEntry(std::vector<T*>& list, T& item) {
  std::size_t index = item.registryIndex_;
  list[index] = list.back();
  list[index]->registryIndex_ = index;
  list.pop_back();
}

void PhysicsWorld::Enlist(Rigidbody2D& body) {
  AddEntry(impl_->bodies, body);
}
void PhysicsWorld::Delist(Rigidbody2D& body) {
  RemoveEntry(impl_->bodies, body);
}
// Uses an index separate from registryIndex_, because a collider is in the general list and in a
// layer list at once, at different positions.
void PhysicsWorld::AddMember(std::vector<Collider2D*>& members, Collider2D& collider) {
  collider.layerIndex_ = members.size();
  members.push_back(&collider);
}

void PhysicsWorld::RemoveMember(std::vector<Collider2D*>& members, Collider2D& collider) {
  std::size_t index = collider.layerIndex_;
  members[index] = members.back();
  members[index]->layerIndex_ = index;
  members.pop_back();
}

// The collider's layer must be set before this call, since it picks the list joined here.
void PhysicsWorld::Enlist(Collider2D& collider) {
  StaticsChanged();
  ChangeQueries();
  AddEntry(impl_->colliders, collider);
  AddMember(impl_->layerMembers[collider.layer()], collider);
}
// Looks in the list of the current layer, so a layer change in between must have gone through
// Relayer.
void PhysicsWorld::Delist(Collider2D& collider) {
  StaticsChanged();
  ChangeQueries();
  RemoveEntry(impl_->colliders, collider);
  RemoveMember(impl_->layerMembers[collider.layer()], collider);
}
// Expects the collider to carry its new layer already, which is why the old one is passed in. A
// layer does not affect thickness, so the cached static reach stays valid.
void PhysicsWorld::Relayer(Collider2D& collider, int oldLayer) {
  ChangeQueries();
  RemoveMember(impl_->layerMembers[oldLayer], collider);
  AddMember(impl_->layerMembers[collider.layer()], collider);
}

}  // namespace engine
