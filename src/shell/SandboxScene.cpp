/*
 * Builds a small physics scene and reports on it as JSON. Build adds the camera, the floor, the
 * bodies listed in kDrops, the widgets and a music starter. AddBody marks the bodies with the
 * Respawn tag, and Report finds them by that tag, so the two must keep using the same one.
 */
#include "shell/SandboxScene.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include <memory>

#include "assets/art/SandboxArt.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/Physics2D.h"
#include "shell/SandboxUi.h"
#include "shell/SoundBGM.h"
#include "shell/TagName.h"

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

namespace {

// Report takes a body as resting below this speed; a settled body may keep a tiny velocity, so
// zero would be too strict.
constexpr float kRestSpeed = 0.05f;

constexpr Vector2 kFloorSize{20.0f, 1.0f};

// One body to create: its start pose, its shape and the function that draws its picture. The size
// feeds the collider, the mass and the picture, so these stay in step.
struct Drop {
  const char* name;
  Vector2 position;
  float rotation;
  float size;  // box side or circle diameter
  bool circle;
  engine::Sprite (*art)(float size);
};

constexpr Drop kDrops[] = {
    {"Crate", {-3.0f, 2.0f}, 15.0f, 1.0f, false, SandboxArt::Crate},
    {"Stone", {-1.2f, 3.5f}, 0.0f, 0.8f, true, SandboxArt::Stone},
    {"Beam", {0.5f, 1.0f}, -20.0f, 1.2f, false, SandboxArt::Crate},
    {"Ball", {2.0f, 4.5f}, 0.0f, 0.6f, true, SandboxArt::Ball},
    {"Block", {3.5f, 2.8f}, 40.0f, 0.9f, false, SandboxArt::Block},
    {"Pebble", {-2.2f, 5.5f}, 0.0f, 0.4f, true, SandboxArt::Stone},
};

void AddCamera(Scene& scene) {
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(TagName::MainCamera);
  camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto& lens = camera.AddComponent<engine::Camera>();
  lens.SetOrthographicSize(5.0f);
  lens.SetBackgroundColor({0.53f, 0.74f, 0.9f, 1.0f});
}

void AddSprite(GameObject& object, engine::Sprite sprite) {
  object.AddComponent<engine::SpriteRenderer>(
      std::make_shared<const engine::Sprite>(std::move(sprite)));
}

void AddFloor(Scene& scene) {
  GameObject& floor = scene.CreateObject("Floor");
  // The position is the collider's centre, so half the height is taken off: -3 - 0.5 = -3.5, which
  // puts the upper edge exactly at FLOOR_TOP.
  floor.transform().SetPosition({0.0f, SandboxScene::FLOOR_TOP - kFloorSize.y / 2.0f, 0.0f});
  floor.AddComponent<engine::BoxCollider2D>().SetSize(kFloorSize);
  // The picture reaches below the collider to the bottom of the view.
  engine::Sprite ground = SandboxArt::Floor({kFloorSize.x, kFloorSize.y * 2.5f});
  // Lines the picture's top up with the collider's. The picture is 2.5 high and the pivot lies at
  // 0.8 of that, so 0.5 is above the centre and 2.0 below: it runs from -3 down to -5.5.
  ground.pivot = {0.5f, 1.0f - 0.5f / 2.5f};
  AddSprite(floor, std::move(ground));
}

void AddBody(Scene& scene, const Drop& drop) {
  GameObject& body = scene.CreateObject(drop.name);
  body.SetTag(TagName::Respawn);
  body.transform().SetPosition(Vector3(drop.position));
  body.transform().SetLocalRotationZ(drop.rotation);
  auto& rigidbody = body.AddComponent<engine::Rigidbody2D>();
  // Mass follows the square of the size, for circles too: the Stone with 0.8 gets 0.64, the Beam
  // with 1.2 gets 1.44.
  rigidbody.SetMass(drop.size * drop.size);
  if (drop.circle)
    body.AddComponent<engine::CircleCollider2D>().SetRadius(drop.size / 2.0f);
  else
    body.AddComponent<engine::BoxCollider2D>().SetSize({drop.size, drop.size});
  AddSprite(body, drop.art(drop.size));
}

// Starts the home music when the sound object is there.
struct PlaysHomeMusic : engine::Component {
  void Start() override {
    if (SoundBGM* music = SoundBGM::Instance())
      music->Home();
  }
};

}  // namespace

void SandboxScene::Build(Scene& scene) {
  AddCamera(scene);
  AddFloor(scene);
  for (const Drop& drop : kDrops)
    AddBody(scene, drop);
  SandboxUi::Build(scene);
  scene.CreateObject("Music").AddComponent<PlaysHomeMusic>();
}

std::string SandboxScene::Report(Scene& scene) {
  auto& time = engine::Time::Get();
  nlohmann::json bodies = nlohmann::json::array();
  bool atRest = true;
  bool aboveFloor = true;
  for (GameObject* object : scene.FindAllWithTag(TagName::Respawn)) {
    auto* rigidbody = object->GetComponent<engine::Rigidbody2D>();
    // A tagged object without a rigidbody is left out of the list and of both flags. With no
    // bodies at all, both flags stay true.
    if (!rigidbody)
      continue;
    Vector2 p = rigidbody->position();
    float speed = rigidbody->velocity().Magnitude();
    atRest = atRest && speed < kRestSpeed;
    // Compares the body's centre, not its lowest edge, so this also holds for a body still in the
    // air.
    aboveFloor = aboveFloor && p.y > FLOOR_TOP;
    // Rounds in double, so that 1.23456 is written as 1.235 and not with the long tail of digits a
    // widened float would show.
    auto round3 = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    bodies.push_back({{"name", object->name()},
                      {"x", round3(p.x)},
                      {"y", round3(p.y)},
                      {"speed", round3(speed)}});
  }
  nlohmann::json report = {{"scene", scene.name()},
                           {"frames", time.frameCount()},
                           {"ticks", time.fixedStepCount()},
                           {"gameSeconds", std::round(time.time() * 1000.0) / 1000.0},
                           {"bodies", bodies},
                           {"atRest", atRest},
                           {"onFloor", aboveFloor}};
  // Without an indent argument, dump() puts the whole report on one line.
  return report.dump();
}
