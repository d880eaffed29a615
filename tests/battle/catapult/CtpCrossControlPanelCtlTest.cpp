/*
 * Checks the two ways to move a catapult up and down: dragging a slider on the canvas and dragging
 * the catapult itself. The fixture builds a camera, two walls, a catapult and the slider, then
 * runs a frame so that the panel can place the catapult. Both controls turn pixels into world
 * units and keep the catapult's whole height between the walls. Slider drags go through the
 * simulated pointer, while the catapult's handler is called directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/catapult/CtpCrossControlPanelCtl.h"
#include "battle/catapult/DragCtpCtl.h"
#include "platform/EngineSetup.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"

namespace {

// A 720-pixel-high view from world y 0 to 10, a floor at 0 and a ceiling at 8, and a catapult
// two units high: it may stand between 1 and 7, 72 and 504 pixels up the screen.
class CtpCrossControlPanelScene : public ::testing::Test {
 protected:
  CtpCrossControlPanelScene() {
    engine::InstallAppSystems(engine_);
    engine::GameObject& camera = scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    // Centring the camera at y 5 puts the bottom of the view at world 0; 720 pixels over 10 units
    // make 72 pixels a unit.
    camera.transform().SetPosition({0, 5, -10});
    camera.AddComponent<engine::Camera>();
    engine::GameObject& top = scene().CreateObject("wall_top");
    top.transform().SetPosition({0, 8, 0});
    // Left at the origin, which makes it the floor at y 0.
    engine::GameObject& bottom = scene().CreateObject("wall_bottom");
    top_ = &top.transform();
    bottom_ = &bottom.transform();
    catapult_ = &scene().CreateObject("ctp");
    catapult_->transform().SetPosition({6.5f, 0, 0});
    // The sprite's 200 pixels stand for two world units, so half the height is 1 and the limits
    // are 0 + 1 and 8 - 1.
    catapult_->AddComponent<engine::SpriteRenderer>(std::make_shared<engine::Sprite>(
        engine::Sprite::Filled("ctp", 100, 200, engine::Sprite::Pack(255, 255, 255))));

    engine::GameObject& canvas = engine::CreateCanvas(scene(), "Canvas", false).gameObject();
    engine::RectTransform& slider = engine::CreateUiNode(canvas, "Slider", 80, 80);
    // The slider starts 216 pixels up, and 216 / 72 is 3, the height the catapult must take
    // although it was created at y 0.
    slider.SetAnchorsPoint({1, 0}, {80, 80}, {-100, 216});
    slider.gameObject().AddComponent<engine::Image>();
    slider_ = &slider;
    panel_ = &slider.gameObject().AddComponent<CtpCrossControlPanelCtl>(
        catapult_->transform(), top.transform(), bottom.transform());
    engine_.RunFrame();
  }

  engine::Scene& scene() { return engine_.scenes().activeScene(); }
  float CatapultY() const { return catapult_->transform().position().y; }

  // Declaration order counts: the engine is built from the platform and the driver from both, and
  // they are destroyed in reverse.
  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  engine::UiDriver ui_{platform_, engine_};
  engine::GameObject* catapult_ = nullptr;
  engine::Transform* top_ = nullptr;
  engine::Transform* bottom_ = nullptr;
  engine::RectTransform* slider_ = nullptr;
  CtpCrossControlPanelCtl* panel_ = nullptr;
};

TEST_F(CtpCrossControlPanelScene, DraggingMovesTheCatapultWithinTheWalls) {
  EXPECT_FLOAT_EQ(panel_->WORLD_MIN_Y(), 1.0f);
  EXPECT_FLOAT_EQ(panel_->WORLD_MAX_Y(), 7.0f);
  EXPECT_NEAR(panel_->MIN_Y(), 72.0f, 1e-3f);
  EXPECT_NEAR(panel_->MAX_Y(), 504.0f, 1e-3f);
  EXPECT_NEAR(CatapultY(), 3.0f, 1e-4f) << "placed from the slider at start";

  // Asks for 1216 pixels, far over the limit, so the slider must stop at 504, which is world
  // height 7.
  ui_.Drag("Canvas/Slider", {0, 1000}, 10);
  EXPECT_NEAR(slider_->anchoredPosition().y, 504.0f, 1e-3f);
  EXPECT_NEAR(CatapultY(), 7.0f, 1e-4f);
  EXPECT_FLOAT_EQ(catapult_->transform().position().x, 6.5f) << "only the height changes";

  // The opposite overshoot ends at the lower limit of 1, and the slider's x must stay at the -100
  // it was given.
  ui_.Drag("Canvas/Slider", {0, -2000}, 10);
  EXPECT_NEAR(CatapultY(), 1.0f, 1e-4f);
  EXPECT_NEAR(slider_->anchoredPosition().x, -100.0f, 1e-3f);
}

TEST_F(CtpCrossControlPanelScene, DraggingTheCatapultItselfMovesItByThePointerWithinTheWalls) {
  auto& drag = catapult_->AddComponent<DragCtpCtl>(*top_, *bottom_);
  // Gives the newly added component a frame before its limits are read.
  engine_.RunFrame();
  EXPECT_FLOAT_EQ(drag.WORLD_MIN_Y(), 1.0f);
  EXPECT_FLOAT_EQ(drag.WORLD_MAX_Y(), 7.0f);

  // The steps add up from the starting height of 3: up one unit to 4, down half a unit to 3.5,
  // then past the ceiling limit to 7 and past the floor limit to 1.
  const struct {
    float pixels;
    float y;
  } drags[] = {{72, 4}, {-36, 3.5f}, {1000, 7}, {-2000, 1}};  // 72 pixels are one world unit
  for (const auto& step : drags) {
    engine::PointerEventData data;
    data.delta = {0, step.pixels};
    // No frame runs between a drag and its check, so the handler has to move the catapult at once,
    // using only the pointer's delta.
    drag.OnDrag(data);
    EXPECT_NEAR(CatapultY(), step.y, 1e-4f) << step.pixels;
  }
  EXPECT_FLOAT_EQ(catapult_->transform().position().x, 6.5f);
}

}  // namespace
