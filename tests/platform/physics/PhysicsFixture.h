// A headless engine with the physics world installed, one tick per frame, and builders for
// the bodies the physics tests need.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {

using namespace engine;

// Records the contact callbacks its object receives.
struct ContactLog : Component {
  std::vector<Collision2D> collisions;
  std::vector<Collider2D*> triggers;
  void OnCollisionEnter2D(const Collision2D& collision) override {
    collisions.push_back(collision);
  }
  void OnTriggerEnter2D(Collider2D& other) override { triggers.push_back(&other); }
};

struct PhysicsFixture : ::testing::Test {
  HeadlessPlatform platform{PhysicsWorld::kStepSeconds};
  Engine engine{platform};
  PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>();

  Scene& scene() { return engine.scenes().activeScene(); }

  void Ticks(int count) {
    std::int64_t target = engine.time().fixedStepCount() + count;
    while (engine.time().fixedStepCount() < target)
      engine.RunFrame();
  }

  GameObject& Object(const std::string& name, Vector2 position, int layer = 0) {
    GameObject& object = scene().CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    return object;
  }
  BoxCollider2D& Box(GameObject& object, Vector2 size) {
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    return box;
  }
  // A static box (no rigidbody).
  BoxCollider2D& StaticBox(const std::string& name, Vector2 position, Vector2 size, int layer = 0) {
    return Box(Object(name, position, layer), size);
  }
  Rigidbody2D& DynamicBox(const std::string& name, Vector2 position, Vector2 size, int layer = 0) {
    GameObject& object = Object(name, position, layer);
    Box(object, size);
    return object.AddComponent<Rigidbody2D>();
  }
  Rigidbody2D& DynamicBall(const std::string& name, Vector2 position, float radius, int layer = 0) {
    GameObject& object = Object(name, position, layer);
    object.AddComponent<CircleCollider2D>().SetRadius(radius);
    return object.AddComponent<Rigidbody2D>();
  }
  // The floor: a static box whose top face is at y = 0.
  BoxCollider2D& Floor(int layer = 0) { return StaticBox("Floor", {0, -0.5f}, {40, 1}, layer); }
};

}  // namespace physics_test
