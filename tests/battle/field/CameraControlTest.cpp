/*
 * Feeds drags, pinches and wheel steps to a headless engine and reads back where the main camera
 * stands and how much it shows. DragCamera, on a full-screen surface, turns drags into pans; Zoom
 * changes the orthographic size and switches the UI system off while two fingers are down. Both
 * act on the same camera, and its size decides how far a pan may go, because the edge of the view
 * stops at the bound and not its centre. Input is booked for coming frames, so the helpers run as
 * many frames as they book. The last test checks that CameraBackgroundFitter keeps a picture
 * stretched over the view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "battle/field/CameraBackgroundFitter.h"
#include "battle/field/DragCamera.h"
#include "battle/field/FieldInitializer.h"
#include "battle/field/Zoom.h"
#include "platform/EngineSetup.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"
#include "platform/ui/UiSystem.h"

using engine::Vector2;

namespace {

// 1280 × 720 pixels; the main camera at the origin, 5 units high above its centre.
constexpr float kUnitsPerPixel = 10.0f / 720.0f;
// Half the view's width at size 5: 5 × 1280 / 720 ≈ 8.89 units.
constexpr float kHalfWidth = 5.0f * 1280.0f / 720.0f;

// A battle's camera with a full-screen drag surface and the zoom.
class CameraScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InstallAppSystems(engine_);
    engine::GameObject& view = scene().CreateObject("Main Camera");
    view.SetTag(std::string(engine::Camera::kMainCameraTag));
    camera_ = &view.AddComponent<engine::Camera>();
    engine::GameObject& canvas = engine::CreateCanvas(scene(), "Canvas").gameObject();
    engine::GameObject& surface = engine::CreateUiNode(canvas, "Surface", 1920, 1080).gameObject();
    surface.AddComponent<engine::Image>();
    drag_ = &surface.AddComponent<DragCamera>();
    // The two bounds come to -18.5 and 9.5, the numbers used in the edge cases.
    drag_->MinX = -FieldInitializer::TEMP_FIELD_SIZE - FieldInitializer::CLAMP_X;
    drag_->MaxX = FieldInitializer::OFFENCE_WALL_POS_X + FieldInitializer::CLAMP_X;
    zoom_ = &scene().CreateObject("Zoom").AddComponent<Zoom>();
    engine_.RunFrame();
  }

  // Presses at `from`, moves to `to` and releases, from the next frame on.
  void Drag(Vector2 from, Vector2 to) {
    // Read once, so that press, move and release fall on three successive frames and the move
    // arrives with the pointer down.
    const auto frame = platform_.framesPolled();
    platform_.PointerDown(frame + 1, from);
    platform_.PointerMove(frame + 2, to);
    platform_.PointerUp(frame + 3, to);
    Run(3);
  }
  // Two fingers from `from` apart to `to` apart, around the screen's centre.
  void Pinch(float from, float to) {
    // The fingers stay down afterwards, so each call needs a Lift with the same final distance
    // before the next one.
    const auto frame = platform_.framesPolled();
    platform_.At(frame + 1, [from](engine::Input& in) {
      in.FeedTouch(1, engine::TouchPhase::Began, {640 - from / 2, 360});
      in.FeedTouch(2, engine::TouchPhase::Began, {640 + from / 2, 360});
    });
    platform_.At(frame + 2, [to](engine::Input& in) {
      in.FeedTouch(1, engine::TouchPhase::Moved, {640 - to / 2, 360});
      in.FeedTouch(2, engine::TouchPhase::Moved, {640 + to / 2, 360});
    });
    // Just the two booked frames: the caller can still look at the state with both fingers down.
    Run(2);
  }
  // Both fingers leave where they stand.
  void Lift(float apart) {
    platform_.At(platform_.framesPolled() + 1, [apart](engine::Input& in) {
      in.FeedTouch(1, engine::TouchPhase::Ended, {640 - apart / 2, 360});
      in.FeedTouch(2, engine::TouchPhase::Ended, {640 + apart / 2, 360});
    });
    Run(1);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      engine_.RunFrame();
  }
  engine::Vector3 CameraPos() const { return camera_->gameObject().transform().position(); }
  engine::Scene& scene() { return engine_.scenes().activeScene(); }

  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  engine::Camera* camera_ = nullptr;
  DragCamera* drag_ = nullptr;
  Zoom* zoom_ = nullptr;
};

TEST_F(CameraScene, DragPansAgainstThePointerWithinTheBattleBounds) {
  struct Case {
    const char* name;
    Vector2 from, to;
    float x, y;
  };
  // One unit is 72 pixels, so 100 pixels pan 1.39 units. The long drags cover 1260 pixels or 17.5
  // units, but the centre stops 8.89 inside the bound: at -18.5 + 8.89 = -9.61 on the left and 9.5
  // - 8.89 = 0.61 on the right.
  const Case cases[] = {
      {"small pan follows the pointer",
       {640, 360},
       {740, 410},
       -100 * kUnitsPerPixel,
       -50 * kUnitsPerPixel},
      {"far right stops at the left edge", {10, 360}, {1270, 360}, -18.5f + kHalfWidth, 0},
      {"far left stops at the right edge", {1270, 360}, {10, 360}, 9.5f - kHalfWidth, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each drag pans from where the camera stands, so every case starts at the origin again.
    camera_->gameObject().transform().SetPosition({0, 0, -10});
    Drag(c.from, c.to);
    EXPECT_NEAR(CameraPos().x, c.x, 1e-4f);
    EXPECT_NEAR(CameraPos().y, c.y, 1e-4f);
    EXPECT_FLOAT_EQ(CameraPos().z, -10);
  }
}

TEST_F(CameraScene, ZoomedOutViewStillStopsAtTheLeftEdge) {
  // Size 6 widens the half view to 10.67, so the centre has to stop earlier, at -7.83.
  camera_->SetOrthographicSize(6);
  Drag({10, 360}, {1270, 360});
  EXPECT_NEAR(CameraPos().x, -18.5f + 6 * 1280 / 720.0f, 1e-4f);
}

TEST_F(CameraScene, FixedYAndBoundsOnYKeepTheHeight) {
  drag_->isFixedY = true;
  // 260 pixels would be 3.6 units of height if y were free.
  Drag({640, 360}, {640, 100});
  EXPECT_FLOAT_EQ(CameraPos().y, 0);
  drag_->isFixedY = false;
  drag_->MinY = -6.0f;
  // 340 pixels ask for 4.72 units down, but half the view is 5 high, so the centre stops at -6 + 5
  // = -1.
  Drag({640, 360}, {640, 700});
  EXPECT_FLOAT_EQ(CameraPos().y, -6.0f + 5.0f);
}

TEST_F(CameraScene, PinchAndWheelZoomWithinTheSizeLimits) {
  struct Case {
    const char* name;
    float startSize, from, to;
    float size;
  };
  // A pixel is worth size × 2 / 720 units. Spreading by 72 at size 10 takes off 2 and gives 8;
  // spreading by 1020 at size 5 would go below zero and stops at 4; squeezing by 1080 at size 30
  // would reach 120 and stops at 40.
  const Case cases[] = {
      {"small spread zooms in", 10, 100, 172, 10 - 72 * 10 / 720.0f * 2},
      {"wide spread stops at 4", 5, 80, 1100, 4},
      {"wide squeeze stops at 40", 30, 1100, 20, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera_->SetOrthographicSize(c.startSize);
    Pinch(c.from, c.to);
    EXPECT_NEAR(camera_->orthographicSize(), c.size, 1e-4f);
    // With the UI off, the same fingers cannot also drag the camera.
    EXPECT_FALSE(engine::UiSystem::Find()->enabled());
    Lift(c.to);
    // The UI is expected back only after one more frame without touches.
    Run(1);
    EXPECT_TRUE(engine::UiSystem::Find()->enabled());
  }
  camera_->SetOrthographicSize(10);
  // One wheel step acts like a spread of WHEEL_STEP_PIXELS, so a positive step zooms in.
  platform_.At(platform_.framesPolled() + 1, [](engine::Input& in) { in.FeedScroll(1); });
  Run(1);
  EXPECT_NEAR(camera_->orthographicSize(), 10 - Zoom::WHEEL_STEP_PIXELS * 10 / 720.0f * 2, 1e-4f);
}

TEST_F(CameraScene, BackdropFillsTheViewWhereverTheCameraGoes) {
  engine::GameObject& backdrop = scene().CreateObject("Backdrop");
  // A tall picture behind a wide view: the four edges can match only if width and height are
  // scaled separately.
  auto& picture = backdrop.AddComponent<engine::SpriteRenderer>(
      std::make_shared<engine::Sprite>(engine::Sprite::Filled("sky", 200, 400, 0xffffffff)));
  backdrop.AddComponent<CameraBackgroundFitter>(picture);
  camera_->SetOrthographicSize(8);
  // At size 8 the view is 28.44 by 16 units around (-3, 2), so it runs from -17.22 to 11.22 across
  // and from -6 to 10 upwards.
  camera_->gameObject().transform().SetPosition({-3, 2, -10});
  Run(2);
  const engine::Rect shown = picture.bounds();
  const engine::Rect view = camera_->viewRect();
  EXPECT_NEAR(shown.x, view.x, 1e-4f);
  EXPECT_NEAR(shown.xMax(), view.xMax(), 1e-4f);
  EXPECT_NEAR(shown.y, view.y, 1e-4f);
  EXPECT_NEAR(shown.yMax(), view.yMax(), 1e-4f);
  // The backdrop follows the camera in x and y only; taking over its z of -10 would move it out of
  // its own plane.
  EXPECT_FLOAT_EQ(backdrop.transform().position().z, 0);
}

}  // namespace
