// A raw Box2D world that follows the engine's world body for body: every body the engine has is
// copied in (shapes, mass, damping, flags and the layer filter) when it appears and removed when
// it goes, and before each step every copy takes its engine body's velocity, sleep and any jump
// of its position, so the raw world carries the same bodies, shapes and forces. Only Step() is
// what a benchmark times.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace bench {

class RawWorldMirror {
 public:
  explicit RawWorldMirror(engine::PhysicsWorld& physics) : physics_(&physics) {
    world_ = std::make_unique<b2World>(physics.box2d().GetGravity());
    for (int a = 0; a < engine::PhysicsWorld::kLayerCount; ++a)
      for (int b = 0; b < engine::PhysicsWorld::kLayerCount; ++b)
        if (physics.GetLayerCollision(a, b))
          filter_.matrix[a] |= 1u << b;
    world_->SetContactFilter(&filter_);
    Sync();
  }

  // Adds the engine's new bodies, drops its removed ones and copies every velocity.
  void Sync() {
    ++generation_;
    world_->SetContinuousPhysics(physics_->steppedContinuously());
    for (b2Body* body = physics_->box2d().GetBodyList(); body; body = body->GetNext()) {
      auto [it, added] = copies_.try_emplace(body);
      // Box2D hands a freed body's memory to the next new body: a changed shape is a new body.
      if (!added && it->second.signature != Signature(*body)) {
        world_->DestroyBody(it->second.body);
        added = true;
      }
      if (added) {
        it->second.body = CopyBody(*body);
        it->second.signature = Signature(*body);
      }
      it->second.generation = generation_;
      FollowMotion(*body, *it->second.body);
    }
    std::erase_if(copies_, [this](auto& entry) {
      if (entry.second.generation == generation_)
        return false;
      world_->DestroyBody(entry.second.body);
      return true;
    });
  }

  void Step() { world_->Step(engine::PhysicsWorld::kStepSeconds, 8, 3); }
  int bodyCount() const { return world_->GetBodyCount(); }
  const b2Profile& profile() const { return world_->GetProfile(); }

 private:
  struct Copy {
    b2Body* body = nullptr;
    std::uintptr_t signature = 0;
    std::uint64_t generation = 0;
  };

  // The engine body's colliders, by the engine object of its first fixture.
  static std::uintptr_t Signature(b2Body& body) {
    b2Fixture* first = body.GetFixtureList();
    return (first ? first->GetUserData().pointer : 0) ^ static_cast<std::uintptr_t>(body.GetType());
  }

  // The layer of each copied fixture travels in its user data.
  struct LayerFilter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      return (matrix[Layer(*a)] >> Layer(*b)) & 1u;
    }
    static int Layer(b2Fixture& f) { return static_cast<int>(f.GetUserData().pointer); }
    std::array<std::uint32_t, engine::PhysicsWorld::kLayerCount> matrix{};
  };

  // A body placed after its creation (the engine moves a new body to its object's position on
  // its first tick) or teleported by game code jumps; the copy jumps with it. The drift of two
  // worlds solving in their own orders stays well under this.
  static constexpr float kJump = 0.01f;

  static void FollowMotion(b2Body& source, b2Body& copy) {
    if (source.GetType() == b2_staticBody)
      return;
    const float turn = source.GetAngle() - copy.GetAngle();
    if (b2DistanceSquared(source.GetPosition(), copy.GetPosition()) > kJump * kJump ||
        turn > kJump || turn < -kJump)
      copy.SetTransform(source.GetPosition(), source.GetAngle());
    copy.SetLinearVelocity(source.GetLinearVelocity());
    copy.SetAngularVelocity(source.GetAngularVelocity());
    if (copy.IsEnabled() != source.IsEnabled())
      copy.SetEnabled(source.IsEnabled());
    // Carriers are continuous only in their fast ticks.
    if (copy.IsBullet() != source.IsBullet())
      copy.SetBullet(source.IsBullet());
    // Bodies the engine's world put to sleep rest in the copy too.
    if (copy.IsAwake() != source.IsAwake())
      copy.SetAwake(source.IsAwake());
  }

  b2Body* CopyBody(b2Body& body) {
    b2BodyDef def;
    def.type = body.GetType();
    def.position = body.GetPosition();
    def.angle = body.GetAngle();
    def.linearDamping = body.GetLinearDamping();
    def.angularDamping = body.GetAngularDamping();
    def.allowSleep = body.IsSleepingAllowed();
    def.awake = body.IsAwake();
    def.fixedRotation = body.IsFixedRotation();
    def.bullet = body.IsBullet();
    def.enabled = body.IsEnabled();
    def.gravityScale = body.GetGravityScale();
    b2Body* copy = world_->CreateBody(&def);
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fixture;
      fixture.shape = f->GetShape();
      fixture.friction = f->GetFriction();
      fixture.restitution = f->GetRestitution();
      fixture.density = f->GetDensity();
      fixture.isSensor = f->IsSensor();
      fixture.filter = f->GetFilterData();
      const auto* collider = reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer);
      fixture.userData.pointer = static_cast<uintptr_t>(collider ? collider->layer() : 0);
      copy->CreateFixture(&fixture);
    }
    if (body.GetType() == b2_dynamicBody) {
      b2MassData mass;
      body.GetMassData(&mass);
      copy->SetMassData(&mass);
    }
    return copy;
  }

  engine::PhysicsWorld* physics_;
  LayerFilter filter_;
  std::unique_ptr<b2World> world_;
  std::unordered_map<b2Body*, Copy> copies_;
  std::uint64_t generation_ = 0;
};

}  // namespace bench
