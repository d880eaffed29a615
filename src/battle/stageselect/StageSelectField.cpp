#include "battle/stageselect/StageSelectField.h"

#include <memory>
#include <stdexcept>

#include "assets/art/SandboxArt.h"
#include "platform/core/Camera.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"

namespace {

constexpr float kGroundTop = -2.6f;
constexpr float kGroundDepth = 3.0f;
constexpr float kBlock = 0.9f;
constexpr int kWallColumns = 3;
constexpr int kWallRows = 4;

void AddSprite(engine::Scene& scene, engine::GameObject& parent, const char* name,
               engine::Sprite sprite, engine::Vector3 position) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  object.transform().SetPosition(position);
  object.AddComponent<engine::SpriteRenderer>(
      std::make_shared<const engine::Sprite>(std::move(sprite)));
}

}  // namespace

float StageSelectField::DefenceWallDistance() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    throw std::logic_error("StageSelectField: no main camera");
  return engine::Screen::Get().aspect() * camera->orthographicSize();
}

engine::Task<void> StageSelectField::ExecAsync(engine::Scene& scene) {
  float distance = DefenceWallDistance();
  engine::GameObject& field = scene.CreateObject(NAME);
  engine::Sprite ground = SandboxArt::Floor({distance * 2.0f, kGroundDepth});
  ground.pivot = {0.5f, 1.0f};
  AddSprite(scene, field, "Ground", std::move(ground), {0.0f, kGroundTop, 0.0f});
  float left = -distance + kBlock;
  for (int column = 0; column < kWallColumns; ++column)
    for (int row = 0; row < kWallRows - column; ++row)
      AddSprite(scene, field, "Wall", SandboxArt::Block(kBlock),
                {left + column * kBlock, kGroundTop + kBlock * (row + 0.5f), 0.0f});
  co_await engine::NextFrame(engine::DestroyToken(field));
}
