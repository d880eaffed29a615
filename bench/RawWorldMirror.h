// A raw Box2D world with the same bodies, shapes, velocities and layer filter as the engine's
// world at one moment: what the battle's physics would cost without the engine and the game.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace bench {

class RawWorldMirror {
 public:
  // Copies every body and fixture of the engine's world as it stands now.
  explicit RawWorldMirror(engine::PhysicsWorld& physics) {
    b2World& source = physics.box2d();
    world_ = std::make_unique<b2World>(source.GetGravity());
    for (int a = 0; a < engine::PhysicsWorld::kLayerCount; ++a)
      for (int b = 0; b < engine::PhysicsWorld::kLayerCount; ++b)
        if (physics.GetLayerCollision(a, b))
          filter_.matrix[a] |= 1u << b;
    world_->SetContactFilter(&filter_);
    for (b2Body* body = source.GetBodyList(); body; body = body->GetNext())
      CopyBody(*body);
  }

  void Step() { world_->Step(engine::PhysicsWorld::kStepSeconds, 8, 3); }
  int bodyCount() const { return world_->GetBodyCount(); }
  int awakeDynamicCount() const {
    int awake = 0;
    for (const b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
      awake += body->GetType() == b2_dynamicBody && body->IsAwake() && body->IsEnabled();
    return awake;
  }

 private:
  // The layer of each copied fixture travels in its user data.
  struct LayerFilter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      return (matrix[Layer(*a)] >> Layer(*b)) & 1u;
    }
    static int Layer(b2Fixture& f) { return static_cast<int>(f.GetUserData().pointer); }
    std::array<std::uint32_t, engine::PhysicsWorld::kLayerCount> matrix{};
  };

  void CopyBody(b2Body& body) {
    b2BodyDef def;
    def.type = body.GetType();
    def.position = body.GetPosition();
    def.angle = body.GetAngle();
    def.linearVelocity = body.GetLinearVelocity();
    def.angularVelocity = body.GetAngularVelocity();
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
    b2MassData mass;
    body.GetMassData(&mass);
    if (body.GetType() == b2_dynamicBody)
      copy->SetMassData(&mass);
  }

  LayerFilter filter_;
  std::unique_ptr<b2World> world_;
};

}  // namespace bench
