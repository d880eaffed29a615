/*
 * Keeps one Box2D body in step with a game object's transform. Settings live in members and are
 * also pushed to the body while it exists, so a body created later starts from them. Around each
 * physics step, SyncBeforeStep carries transform edits and requested moves into the body, and
 * SyncAfterStep ends the moves and writes the result back. The last synced pose is remembered for
 * both sides, which is how a change on either one is noticed. Angles are degrees in the public
 * methods and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/B2Bridge.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using b2bridge::FromB2;
using b2bridge::ToB2;

namespace {

b2BodyType BodyTypeOf(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

}  // namespace

// DestroyBody returns at once when the body is already gone, so running it here after OnDisable or
// ForgetBody does no harm.
Rigidbody2D::~Rigidbody2D() {
  DestroyBody();
}

void Rigidbody2D::OnEnable() {
  CreateBody();
}

void Rigidbody2D::OnDisable() {
  DestroyBody();
}

void Rigidbody2D::CreateBody() {
  world_ = &PhysicsWorld::Get();
  BodyPose pose = BodyPose::Of(transform());
  b2BodyDef def;
  def.type = BodyTypeOf(type_);
  def.position = ToB2(pose.position);
  def.angle = pose.rotationDegrees * mathf::kDeg2Rad;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * mathf::kDeg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  // A frozen height is kept partly by switching gravity off; gravityScale_ itself stays unchanged
  // for when the freeze ends.
  def.gravityScale = freezePositionY_ ? 0.0f : gravityScale_;
  def.fixedRotation = freezeRotation_;
  // With a distance threshold set, the body starts as non-bullet and ChooseContinuity decides
  // before each step.
  def.bullet = continuousBeyond_ == 0.0f && continuous_;
  def.enabled = simulated_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world_->box2d().CreateBody(&def);
  // Recording the starting pose for both sides keeps the first sync from seeing a difference and
  // teleporting the body or rewriting the transform.
  transformPose_ = pose;
  bodyPosition_ = pose.position;
  bodyAngle_ = def.angle;
  frozenY_ = pose.position.y;
  // The stored velocities have passed into the body through def. From here on the getters read the
  // body.
  velocity_ = {};
  angularVelocity_ = 0.0f;
  pendingForce_ = {};
  world_->Enlist(*this);
  ApplyMass();
  AttachColliders();
}

void Rigidbody2D::AttachColliders() {
  for (Collider2D* collider : gameObject().GetComponentsInChildren<Collider2D>()) {
    // Colliders whose nearest rigidbody is another one are left to it.
    if (!collider->wantsFixture_ || collider->FindRigidbody() != this)
      continue;
    // The collider may already be attached elsewhere, such as to a parent's rigidbody, so it lets
    // go before joining this body.
    collider->Detach();
    collider->Attach(this);
  }
}

void Rigidbody2D::DestroyBody() {
  if (!body_)
    return;
  // The list is moved out first, so colliders_ is already empty while the colliders are told and
  // then attached elsewhere.
  std::vector<Collider2D*> attached;
  attached.swap(colliders_);
  for (Collider2D* collider : attached)
    collider->ForgetBody();
  // Box2D destroys a body's fixtures along with it, so the colliders must have forgotten theirs
  // before this call.
  world_->box2d().DestroyBody(body_);
  body_ = nullptr;
  world_->Delist(*this);
  // Colliders that stay enabled fall back to a parent's rigidbody or stand still.
  for (Collider2D* collider : attached)
    if (collider->wantsFixture_ && collider->isActiveAndEnabled() &&
        !collider->gameObject().isDestroyed())
      collider->Attach(collider->FindRigidbody());
}

void Rigidbody2D::ForgetBody() {
  body_ = nullptr;
  world_ = nullptr;
  colliders_.clear();
}

void Rigidbody2D::ApplyMass() {
  // Cleared before the early return, so that OwnReach is measured again for kinematic and static
  // bodies too.
  ownReachKnown_ = false;
  if (!body_ || type_ != RigidbodyType2D::Dynamic)
    return;
  // Recomputing from the fixtures first keeps repeated calls from scaling an inertia that was
  // already scaled. With a fixture mass of 4, an inertia of 2 and mass_ 1, the inertia becomes 2 *
  // 1 / 4 = 0.5.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Inertia follows the colliders' shape, scaled to the chosen mass.
  if (data.mass > 0.0f)
    data.I *= mass_ / data.mass;
  data.mass = mass_;
  body_->SetMassData(&data);
}

void Rigidbody2D::ApplyGravityScale() {
  if (body_)
    body_->SetGravityScale(freezePositionY_ ? 0.0f : gravityScale_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  if (!body_)
    return;
  // Box2D recomputes the mass from the fixtures when the type changes, so the chosen mass has to
  // be applied again.
  body_->SetType(BodyTypeOf(type));
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (body_)
    body_->SetEnabled(simulated);
  // DestroyBody leaves world_ set and ForgetBody clears it, so the world is told even while there
  // is no body.
  if (world_)
    world_->ChangeQueries();
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = checks::RequirePositive(mass, "rigidbody mass");
  ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = checks::RequireNonNegative(drag, "rigidbody drag");
  if (body_)
    body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = checks::RequireNonNegative(drag, "rigidbody angular drag");
  if (body_)
    body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = checks::RequireFinite(scale, "rigidbody gravity scale");
  ApplyGravityScale();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_)
    return;
  // This call also makes Box2D reset the mass data, which ApplyMass then puts right.
  body_->SetFixedRotation(freeze);
  ApplyMass();
}

void Rigidbody2D::SetFreezePositionY(bool freeze) {
  freezePositionY_ = freeze;
  if (!body_)
    return;
  // The height to hold is the one at the moment of the call. HoldHeight then removes any vertical
  // velocity at once instead of at the next step.
  frozenY_ = body_->GetPosition().y;
  ApplyGravityScale();
  if (freeze)
    HoldHeight();
}

void Rigidbody2D::SetContinuousCollision(bool continuous) {
  continuous_ = continuous;
  // While a threshold is set, the new value is only stored, since ChooseContinuity overwrites the
  // bullet flag before each step.
  if (body_ && continuousBeyond_ == 0.0f)
    body_->SetBullet(continuous);
}

void Rigidbody2D::SetContinuousCollisionBeyond(float distance) {
  continuousBeyond_ = checks::RequireNonNegative(distance, "continuous collision distance");
  // Going back to 0 ends the choice per tick, so the flag left by the last tick is replaced with
  // the fixed setting.
  if (body_ && continuousBeyond_ == 0.0f)
    body_->SetBullet(continuous_);
}

bool Rigidbody2D::isContinuousNow() const {
  if (!body_)
    return continuousBeyond_ == 0.0f && continuous_;
  return body_->IsBullet();
}

Vector2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  checks::RequireFinite(velocity, "rigidbody velocity");
  if (!body_) {
    // Kept for CreateBody. A vertical part is stored even under a frozen height; HoldHeight
    // removes it before the first step.
    velocity_ = velocity;
    return;
  }
  if (freezePositionY_)
    velocity.y = 0.0f;
  body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * mathf::kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  checks::RequireFinite(degreesPerSecond, "rigidbody angular velocity");
  if (body_)
    body_->SetAngularVelocity(degreesPerSecond * mathf::kDeg2Rad);
  else
    angularVelocity_ = degreesPerSecond;
}

Vector2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : Vector2(transform().position());
}

void Rigidbody2D::SetPosition(Vector2 position) {
  checks::RequireFinite(position, "rigidbody position");
  Transform& t = transform();
  // Physics is flat, so the transform keeps its own z.
  t.SetPosition({position.x, position.y, t.position().z});
  // The pose is read back from the transform, so the next SyncBeforeStep finds it equal to
  // transformPose_ and does not teleport again.
  if (body_)
    Teleport(BodyPose::Of(t));
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * mathf::kRad2Deg : transform().rotationZ();
}

void Rigidbody2D::SetRotation(float degrees) {
  checks::RequireFinite(degrees, "rigidbody rotation");
  transform().SetRotationZ(degrees);
  if (body_)
    Teleport(BodyPose::Of(transform()));
}

// Only records the request; StartMove acts on it before the next step. A later call before then
// replaces the target, and a position and a rotation can be pending together.
void Rigidbody2D::MovePosition(Vector2 position) {
  move_.position = true;
  move_.target = checks::RequireFinite(position, "rigidbody move target");
}

void Rigidbody2D::MoveRotation(float degrees) {
  move_.rotation = true;
  move_.angleDegrees = checks::RequireFinite(degrees, "rigidbody move rotation");
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  checks::RequireFinite(force, "force");
  if (!body_)
    return;
  // An impulse shows in the body's velocity at once, so UnhinderedTravel sees it without
  // pendingForce_. A force changes the velocity only during the step and has to be counted
  // separately.
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    return;
  }
  body_->ApplyForceToCenter(ToB2(force), true);
  pendingForce_ += force;
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
  checks::RequireFinite(force, "force");
  checks::RequireFinite(position, "force position");
  if (!body_)
    return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
    return;
  }
  body_->ApplyForce(ToB2(force), ToB2(position), true);
  pendingForce_ += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  checks::RequireFinite(torque, "torque");
  if (!body_)
    return;
  // Torque is not added to pendingForce_, because the travel estimate covers linear motion only.
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (body_)
    body_->SetAwake(true);
}

// Needs a body. SetTransform does not wake a sleeping body, hence the explicit wake. The new
// height also becomes the frozen one, or HoldHeight would pull the body back to the old one.
void Rigidbody2D::Teleport(const BodyPose& pose) {
  float angle = pose.rotationDegrees * mathf::kDeg2Rad;
  body_->SetTransform(ToB2(pose.position), angle);
  body_->SetAwake(true);
  transformPose_ = pose;
  bodyPosition_ = pose.position;
  bodyAngle_ = angle;
  frozenY_ = pose.position.y;
}

bool Rigidbody2D::SyncBeforeStep(float dt, float staticReach) {
  // An unchanged stamp spares the pose comparison. A changed stamp with an equal pose, as after
  // SetPosition, causes no teleport.
  if (std::uint64_t stamp = transform().poseStamp(); stamp != transformStamp_) {
    BodyPose pose = BodyPose::Of(transform());
    if (!(pose == transformPose_))
      Teleport(pose);
    transformStamp_ = stamp;
  }
  // The order matters: a move is measured from the teleported position, HoldHeight then strips its
  // vertical part, and the continuity choice reads the final velocity.
  if (move_.position || move_.rotation)
    StartMove(dt);
  if (freezePositionY_)
    HoldHeight();
  if (continuousBeyond_ > 0.0f)
    ChooseContinuity(dt);
  return MightTunnel(dt, staticReach);
}

bool Rigidbody2D::MightTunnel(float dt, float staticReach) {
  if (type_ == RigidbodyType2D::Static || !body_->IsAwake() || !body_->IsEnabled())
    return false;
  if (body_->IsBullet())
    return true;
  // A margin of four: a body landing on another sinks no deeper than with the pass.
  constexpr float kMargin = 4.0f;
  // The thinner of the two reaches decides. With staticReach 0.5 and an own reach of 0.25, travel
  // above 0.0625 in a tick counts, which is 3.125 units per second at a dt of 0.02.
  return kMargin * UnhinderedTravel(dt) > std::min(staticReach, OwnReach());
}

float Rigidbody2D::OwnReach() {
  if (ownReachKnown_)
    return ownReach_;
  // Without colliders the reach stays infinite, so staticReach alone decides in MightTunnel.
  ownReach_ = std::numeric_limits<float>::infinity();
  for (const Collider2D* collider : colliders_)
    ownReach_ = std::min(ownReach_, collider->worldShape().HalfThickness());
  ownReachKnown_ = true;
  return ownReach_;
}

void Rigidbody2D::ChooseContinuity(float dt) {
  body_->SetBullet(UnhinderedTravel(dt) > continuousBeyond_);
}

// The distance the step will move the body before contacts act: Box2D's integration of
// gravity, the forces of this tick and damping.
float Rigidbody2D::UnhinderedTravel(float dt) const {
  // Box2D applies gravity, forces and damping to dynamic bodies only.
  if (type_ != RigidbodyType2D::Dynamic)
    return FromB2(body_->GetLinearVelocity()).Magnitude() * dt;
  const Vector2 gravity = FromB2(world_->box2d().GetGravity()) * body_->GetGravityScale();
  Vector2 v = FromB2(body_->GetLinearVelocity()) + (gravity + pendingForce_ / mass_) * dt;
  // The same damping factor as Box2D's solver: a speed of 10 with drag 1 and dt 0.02 becomes 10 /
  // 1.02, about 9.8, a travel of about 0.196.
  v = v * (1.0f / (1.0f + dt * drag_));
  return v.Magnitude() * dt;
}

void Rigidbody2D::SyncAfterStep() {
  // The step has used up these forces; keeping them would count them again in the next estimate.
  pendingForce_ = {};
  if (move_.position || move_.rotation)
    FinishMove();
  if (freezePositionY_)
    HoldHeight();
  // Comes last, so the transform receives the pose after the move and the height hold have
  // corrected it.
  CopyPoseToTransform();
}

void Rigidbody2D::StartMove(float dt) {
  b2Vec2 velocity = body_->GetLinearVelocity();
  float angular = body_->GetAngularVelocity();
  move_.velocityBefore = FromB2(velocity);
  move_.angularVelocityBefore = angular;
  // The velocity that covers the whole distance in one step: from x 1 to 1.5 at a dt of 0.02 it is
  // 25. The part not requested keeps its current velocity. dt must be above 0.
  if (move_.position)
    velocity = (1.0f / dt) * (ToB2(move_.target) - body_->GetPosition());
  if (move_.rotation)
    angular = (move_.angleDegrees * mathf::kDeg2Rad - body_->GetAngle()) / dt;
  body_->SetLinearVelocity(velocity);
  body_->SetAngularVelocity(angular);
  body_->SetAwake(true);
}

void Rigidbody2D::FinishMove() {
  b2Vec2 position = move_.position ? ToB2(move_.target) : body_->GetPosition();
  float angle = move_.rotation ? move_.angleDegrees * mathf::kDeg2Rad : body_->GetAngle();
  // Places the body exactly on the target, even where contacts, gravity or damping left it
  // elsewhere. The velocities from before the move return, so the move adds no momentum.
  body_->SetTransform(position, angle);
  body_->SetLinearVelocity(ToB2(move_.velocityBefore));
  body_->SetAngularVelocity(move_.angularVelocityBefore);
  move_ = {};
}

void Rigidbody2D::HoldHeight() {
  b2Vec2 velocity = body_->GetLinearVelocity();
  // Both writes are skipped when nothing differs, which spares Box2D from updating the fixtures'
  // place in its broad phase.
  if (velocity.y != 0.0f)
    body_->SetLinearVelocity({velocity.x, 0.0f});
  b2Vec2 position = body_->GetPosition();
  if (position.y != frozenY_)
    body_->SetTransform({position.x, frozenY_}, body_->GetAngle());
}

void Rigidbody2D::CopyPoseToTransform() {
  b2Vec2 position = body_->GetPosition();
  float angle = body_->GetAngle();
  // Exact comparison works because the remembered values came from the last sync. A resting body
  // leaves the transform, and so its stamp, untouched.
  bool moved = position.x != bodyPosition_.x || position.y != bodyPosition_.y;
  bool turned = angle != bodyAngle_;
  if (!moved && !turned)
    return;
  Transform& t = transform();
  if (moved)
    t.SetPosition({position.x, position.y, t.position().z});
  if (turned)
    t.SetRotationZ(angle * mathf::kRad2Deg);
  bodyPosition_ = FromB2(position);
  bodyAngle_ = angle;
  // Taken from the transform after writing, so that the next SyncBeforeStep does not mistake this
  // update for an outside edit.
  transformPose_ = BodyPose::Of(t);
  transformStamp_ = t.poseStamp();
}

}  // namespace engine
