/*
 * Keeps one Box2D fixture in step with a collider component. Enabling attaches it to the nearest
 * usable rigidbody at or above its object, or to a static body of its own when there is none;
 * disabling or destroying it detaches it again. A null fixture_ means the collider is not in the
 * world, and setters then just store their value for the next CreateFixture. While attached,
 * changes are either applied to the live fixture or lead to a rebuild, and SyncBeforeStep picks up
 * transform changes.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/B2Bridge.h"
#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using b2bridge::ToB2;

namespace {

std::uint64_t nextCreationId = 1;

// Box2D cannot build a fixture without area.
constexpr float kMinimumExtent = 0.001f;

// Half extents of (0, 1) become (0.001, 1). Only the shape handed to Box2D is widened; worldShape
// still reports the real one.
ColliderShape WithArea(ColliderShape shape) {
  shape.halfExtents = {std::max(shape.halfExtents.x, kMinimumExtent),
                       std::max(shape.halfExtents.y, kMinimumExtent)};
  shape.radius = std::max(shape.radius, kMinimumExtent);
  return shape;
}

}  // namespace

Collider2D::Collider2D() : creationId_(nextCreationId++) {}

// The fixture's user data points at this object, so the fixture must go first.
Collider2D::~Collider2D() {
  Detach();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger)
    return;
  isTrigger_ = trigger;
  Reshape();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = checks::RequireFinite(offset, "collider offset");
  Reshape();
}

// In place: the fixture and the contacts it is already in take the new friction at once.
void Collider2D::SetFriction(float friction) {
  friction_ = checks::RequireNonNegative(friction, "collider friction");
  if (!fixture_)
    return;
  fixture_->SetFriction(friction_);
  // Box2D stores the mixed friction in each contact when it is created, so existing contacts need
  // a reset. The list covers the whole body, which may carry other colliders' fixtures, hence the
  // check.
  for (b2ContactEdge* edge = fixture_->GetBody()->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (contact->GetFixtureA() == fixture_ || contact->GetFixtureB() == fixture_)
      contact->ResetFriction();
  }
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = checks::RequireNonNegative(bounciness, "collider bounciness");
  Reshape();
}

void Collider2D::SetExcludeLayers(std::int32_t layerMask) {
  excludeLayers_ = layerMask;
  if (fixture_)
    fixture_->Refilter();
}

// Either side can refuse the contact. A mask of 4 excludes layer 2, since 4 >> 2 leaves bit 0 set;
// the unsigned cast keeps a mask with bit 31 set from shifting as a negative number.
bool Collider2D::AcceptsContactWith(const Collider2D& other) const {
  const auto excluded = [](const Collider2D& self, const Collider2D& with) {
    return (static_cast<std::uint32_t>(self.excludeLayers_) >> with.layer_) & 1u;
  };
  return !excluded(*this, other) && !excluded(other, *this);
}

bool Collider2D::isSimulated() const {
  return fixture_ && (!rigidbody_ || rigidbody_->simulated());
}

// Computed from the transform as it stands now, so it can be ahead of the fixture until the next
// sync or rebuild.
ColliderShape Collider2D::worldShape() const {
  const Transform& t = transform();
  Vector2 center = t.TransformPoint(Vector3(offset_));
  return ShapeAt(center, t.rotationZ(), AbsoluteScale());
}

Vector2 Collider2D::AbsoluteScale() const {
  Vector3 s = transform().lossyScale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

BodyPose Collider2D::LocalPlacement() const {
  const Transform& t = transform();
  return {Vector2(t.localPosition()), t.localRotationZ()};
}

// A collider on the rigidbody's own object moves along with the body, so only one on another
// object can shift against it.
bool Collider2D::MovedOnItsRigidbody() const {
  return rigidbody_ && &rigidbody_->gameObject() != &gameObject() &&
         !(LocalPlacement() == builtPlacement_);
}

void Collider2D::OnEnable() {
  // Set before Attach, which may return without making a fixture; the wish for one then stays on
  // record.
  wantsFixture_ = true;
  Attach(FindRigidbody());
}

void Collider2D::OnDisable() {
  wantsFixture_ = false;
  Detach();
}

void Collider2D::OnLayerChanged() {
  if (!fixture_)
    return;
  // Relayer needs the layer being left, so it is saved before layer_ is overwritten. Without a
  // fixture there is nothing to move, and Attach reads the layer afresh.
  const int oldLayer = layer_;
  layer_ = PhysicsWorld::RequireLayer(gameObject().layer());
  world_->Relayer(*this, oldLayer);
  fixture_->Refilter();
}

void Collider2D::Reshape() {
  if (fixture_)
    RebuildFixture();
}

// A disabled, inactive or destroyed rigidbody is passed over and the search goes on upwards.
Rigidbody2D* Collider2D::FindRigidbody() const {
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
    if (rb && rb->isActiveAndEnabled() && !o->isDestroyed())
      return rb;
  }
  return nullptr;
}

void Collider2D::Attach(Rigidbody2D* rigidbody) {
  layer_ = PhysicsWorld::RequireLayer(gameObject().layer());
  world_ = &PhysicsWorld::Get();
  if (rigidbody) {
    if (!rigidbody->body_)
      return;  // the rigidbody attaches its colliders once it has a body
    // The link is made before the fixture, and ApplyMass comes last so that it runs with the new
    // fixture on the body.
    rigidbody_ = rigidbody;
    rigidbody->colliders_.push_back(this);
    CreateFixture(*rigidbody->body_, BodyPose::Of(rigidbody->transform()));
    rigidbody->ApplyMass();
  } else {
    staticPose_ = BodyPose::Of(transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(staticPose_.position);
    def.angle = staticPose_.rotationDegrees * mathf::kDeg2Rad;
    staticBody_ = world_->box2d().CreateBody(&def);
    CreateFixture(*staticBody_, staticPose_);
  }
  world_->Enlist(*this);
}

void Collider2D::CreateFixture(b2Body& body, const BodyPose& frame) {
  // Scale and placement are baked into the shape, so both are recorded here for SyncBeforeStep to
  // compare against.
  builtScale_ = AbsoluteScale();
  builtPlacement_ = LocalPlacement();
  // The buffer may be local because Box2D clones the shape in CreateFixture.
  b2bridge::ShapeBuffer buffer;
  b2FixtureDef def;
  def.shape = &buffer.Build(WithArea(worldShape()), ToB2(frame));
  def.density = 1.0f;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixture_ = body.CreateFixture(&def);
  world_->ChangeQueries();
}

void Collider2D::RebuildFixture() {
  if (rigidbody_) {
    rigidbody_->body_->DestroyFixture(fixture_);
    CreateFixture(*rigidbody_->body_, BodyPose::Of(rigidbody_->transform()));
    rigidbody_->ApplyMass();
    return;
  }
  staticBody_->DestroyFixture(fixture_);
  // The body takes the new pose before the fixture is built, since the shape is laid out relative
  // to that same pose.
  staticPose_ = BodyPose::Of(transform());
  staticBody_->SetTransform(ToB2(staticPose_.position),
                            staticPose_.rotationDegrees * mathf::kDeg2Rad);
  CreateFixture(*staticBody_, staticPose_);
  world_->StaticsChanged();
}

void Collider2D::Detach() {
  // Makes a second call harmless, as when OnDisable is followed by the destructor.
  if (!fixture_)
    return;
  if (rigidbody_) {
    auto& attached = rigidbody_->colliders_;
    attached.erase(std::find(attached.begin(), attached.end(), this));
    // The fixture goes before ApplyMass, so that the mass is worked out without it.
    rigidbody_->body_->DestroyFixture(fixture_);
    rigidbody_->ApplyMass();
    rigidbody_ = nullptr;
  } else {
    // Destroying the body also destroys the fixture on it.
    world_->box2d().DestroyBody(staticBody_);
    staticBody_ = nullptr;
  }
  fixture_ = nullptr;
  world_->Delist(*this);
}

// Only drops the pointers: no fixture is destroyed and the rigidbody's colliders_ list is left as
// it is. It suits a rigidbody whose body goes away as a whole, because Box2D frees the fixtures
// with it.
void Collider2D::ForgetBody() {
  if (!fixture_)
    return;
  fixture_ = nullptr;
  rigidbody_ = nullptr;
  world_->Delist(*this);
}

void Collider2D::SyncBeforeStep() {
  // A new scale or a shift against the rigidbody changes the baked shape and needs a new fixture,
  // so the collider must be attached here. A static collider that only moved, say from x = 3 to x
  // = 5, keeps its fixture and has its body moved instead.
  if (!(AbsoluteScale() == builtScale_) || MovedOnItsRigidbody()) {
    RebuildFixture();
    return;
  }
  if (!staticBody_)
    return;
  BodyPose pose = BodyPose::Of(transform());
  if (pose == staticPose_)
    return;
  staticPose_ = pose;
  staticBody_->SetTransform(ToB2(pose.position), pose.rotationDegrees * mathf::kDeg2Rad);
}

}  // namespace engine
