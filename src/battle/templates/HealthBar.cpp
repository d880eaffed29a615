/*
 * Builds the bar as child objects: a frame above the root and a fill inside it, both from cached
 * plain-coloured pictures. The frame starts hidden and is handed to the root's status.
 */
#include "battle/templates/HealthBar.h"

#include <string>

#include "assets/art/BattleArt.h"
#include "battle/templates/BattlePictures.h"
#include "battle/unit/SpriteFrames.h"
#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace {

constexpr int BAR_SORTING_ORDER = 30;
constexpr int BAR_PIXELS = 40;
constexpr float GAP = 0.12f;

Picture BarPicture(const char* key, std::uint32_t rgba, engine::Vector2 pivot) {
  // Pivot and colour are not part of the cache key, so each bar picture needs its own key.
  return BattlePictures::Get(key, [=] {
    engine::Sprite bar = engine::Sprite::Filled(key, BAR_PIXELS, 6, rgba);
    bar.pixelsPerUnit = BattleArt::PIXELS_PER_UNIT;
    bar.pivot = pivot;
    return bar;
  });
}

}  // namespace

void HealthBar::Add(engine::GameObject& root, float top) {
  engine::Scene& scene = root.scene();
  engine::GameObject& frame = scene.CreateObject("ImgHealthFrame", &root);
  frame.transform().SetLocalPosition({0.0f, top + GAP, 0.0f});
  frame
      .AddComponent<engine::SpriteRenderer>(
          BarPicture("bar/frame", engine::Sprite::Pack(30, 24, 24), {0.5f, 0.5f}))
      .SetSortingOrder(BAR_SORTING_ORDER);
  engine::GameObject& fill = scene.CreateObject("ImgHealthBar", &frame);
  // The fill's pivot is its left edge, placed at the frame's left edge, 40 / 2 = 20 pixels from
  // the centre. Changing its x scale then shrinks it towards the left.
  fill.transform().SetLocalPosition({-BAR_PIXELS / 2.0f / BattleArt::PIXELS_PER_UNIT, 0.0f, 0.0f});
  fill.transform().SetLocalScale({1.0f, 0.7f, 1.0f});
  fill.AddComponent<engine::SpriteRenderer>(
          BarPicture("bar/fill", engine::Sprite::Pack(90, 220, 90), {0.0f, 0.5f}))
      .SetSortingOrder(BAR_SORTING_ORDER + 1);
  fill.AddComponent<engine::Image>();
  fill.AddComponent<HealthBarSpriteCtl>();
  scene.CreateObject("TxtLevel", &scene.CreateObject("ImgLevel", &frame));
  frame.SetActive(false);
  // A root without a status is allowed: unit bars hang on a child canvas, and the unit's builder
  // links the frame itself.
  if (auto* status = root.GetComponent<UnitStatus>())
    status->imgHealthFrame = &frame;
}
