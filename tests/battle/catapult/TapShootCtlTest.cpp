/*
 * Plays taps on a full-screen surface through the headless platform and checks the launches they
 * cause. A press goes to TapShootCtl, which turns the nose and fills the gauge while it is held;
 * the release makes CtpShootCtl launch the panel's selected unit, and OnLaunch hands each launch
 * to launched_. Pointer events are booked for a coming frame, so nothing happens until RunFrame is
 * called. SetUpPanel has to come before the first tap, and BeReady before a tap that should
 * launch. StateObserver is shared by the process and is therefore reset before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/TapShootCtl.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The real loop with a 1280×720 screen, a camera at the origin showing ±5 high, a catapult whose
// nose is at world (5, 0), and a full-screen tap surface. The panel holds barbarians and goblins.
class TapShootScene : public ::testing::Test {
 protected:
  static constexpr int DOT_COUNT = 4;
  // Screen points: the screen centre is world (0, 0).
  static constexpr Vector2 CENTER{640, 360};

  TapShootScene() {
    StateObserver::Reset();
    engine::InstallAppSystems(engine_);
    MakeCamera();
    MakeCatapult();
    // Comes last because TapShootCtl is handed *ctp_, which MakeCatapult sets.
    MakeSurface();
    engine_.RunFrame();
  }
  ~TapShootScene() override { StateObserver::Reset(); }

  // A count of 0 still adds the kind, as an exhausted item. The barbarian is selected at the end,
  // once both figures are mounted and can be shown or hidden.
  void SetUpPanel(int barbarians, int goblins) {
    panel_ = SpawnPanelModel::Create();
    barbarian_ = panel_->AddItem({std::make_shared<BarbarianMeta>(), barbarians});
    goblin_ = panel_->AddItem({std::make_shared<GoblinMeta>(), goblins});
    StateObserver::Instance().SetSpawnPanelModel(panel_);
    ctp_->Setup(nullptr, panel_);
    ctp_->MountUnitModel(AbsUnitMeta::ID_BARBARIAN, Mounted("Barbarian"));
    ctp_->MountUnitModel(AbsUnitMeta::ID_GOBLIN, Mounted("Goblin"));
    panel_->SetSelected(barbarian_);
    // The subscription is kept in launches_, and each launch is copied so that the tests can look
    // at it after the frame.
    launches_ = ctp_->OnLaunch().Subscribe(
        [this](const CarrierLaunchDto& launch) { launched_.push_back(launch); });
  }
  void BeReady() { StateObserver::Instance().IsReady().SetValue(true); }

  // Down at `at`, held for `frames` frames in all, then up at `upAt`.
  void PressAndRelease(Vector2 at, int frames, Vector2 upAt) {
    // The press is handled in the first of the frames run below and the release in the one after
    // them. `frames` must be at least 1, or both would be booked for the same frame.
    platform_.PointerDown(NextFrame(), at);
    for (int i = 0; i < frames; ++i)
      engine_.RunFrame();
    platform_.PointerUp(NextFrame(), upAt);
    engine_.RunFrame();
  }
  // Three frames are 0.05 s at 60 frames a second, well under the 0.2 s after which the gauge
  // appears.
  void Tap(Vector2 at, int frames = 3) { PressAndRelease(at, frames, at); }
  // Booking is by absolute frame number; this is the one the next RunFrame polls.
  std::int64_t NextFrame() const { return platform_.framesPolled() + 1; }

  engine::Scene& scene() { return engine_.scenes().activeScene(); }

  // Declared before engine_, which is built on it.
  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  CtpShootCtl* ctp_ = nullptr;
  TapShootCtl* tap_ = nullptr;
  engine::Transform* nose_ = nullptr;
  std::vector<engine::GameObject*> dots_;
  engine::GameObject* gauge_ = nullptr;
  std::shared_ptr<SpawnPanelModel> panel_;
  std::shared_ptr<SpawnItemModel> barbarian_, goblin_;
  std::vector<CarrierLaunchDto> launched_;
  // Declared last so that it is destroyed first, before launched_, which its callback writes to.
  engine::Disposable launches_;

 private:
  void MakeCamera() {
    engine::GameObject& camera = scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    // Set back from the z = 0 plane on which the catapult stands. No size is given, so the ±5
    // units are the camera's default.
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
  }
  void MakeCatapult() {
    engine::GameObject& catapult = scene().CreateObject("Catapult");
    catapult.transform().SetPosition({5, 0, 0});
    // Has no offset of its own, so it sits exactly at the catapult's (5, 0).
    engine::GameObject& nose = scene().CreateObject("Nose", &catapult);
    nose_ = &nose.transform();
    for (int k = 0; k < DOT_COUNT; ++k) {
      // The dots are root objects, so turning the nose does not carry them along; their world
      // positions come from the preview alone.
      engine::GameObject& dot = scene().CreateObject("Dot");
      dot.AddComponent<engine::SpriteRenderer>();
      dots_.push_back(&dot);
    }
    ctp_ = &catapult.AddComponent<CtpShootCtl>(*nose_, dots_);
  }
  void MakeSurface() {
    engine::CreateCanvas(scene(), "Canvas");
    engine::GameObject& canvas = *scene().Find("Canvas");
    engine::RectTransform& surface = engine::CreateUiNode(canvas, "TapShoot");
    // Stretched anchors let the surface cover the whole canvas, so a press anywhere on the screen
    // lands on it.
    surface.SetAnchorsStretch();
    surface.gameObject().AddComponent<engine::Image>();
    engine::RectTransform& gauge = engine::CreateUiNode(surface.gameObject(), "FlyGage", 50, 50);
    auto& image = gauge.gameObject().AddComponent<engine::Image>();
    gauge_ = &gauge.gameObject();
    tap_ = &surface.gameObject().AddComponent<TapShootCtl>(*ctp_, &gauge, &image);
  }
  engine::GameObject& Mounted(const char* name) {
    return scene().CreateObject(name, &nose_->gameObject());
  }
};

TEST_F(TapShootScene, AShortTapLaunchesOnTheGroundAndALongHoldInTheAir) {
  SetUpPanel(5, 0);
  BeReady();

  Tap(CENTER);  // world (0, 0): straight to the left of the nose
  // 45 frames at 60 a second are 0.75 s, long enough to count as a throw through the air.
  PressAndRelease(CENTER, 45, CENTER);

  ASSERT_EQ(launched_.size(), 2u);
  const CarrierLaunchDto& ground = launched_[0];
  EXPECT_TRUE(ground.Shot.IsGround);
  EXPECT_FALSE(launched_[1].Shot.IsGround) << "held 0.75 s";
  EXPECT_EQ(ground.Shot.UnitMeta, barbarian_->UnitMeta());
  EXPECT_NEAR(ground.Shot.UnitVector.x, -1.0f, 1e-5f);
  EXPECT_NEAR(ground.Shot.UnitVector.y, 0.0f, 1e-5f);
  // The direction (-1, 0) times a speed of 20 gives -20, and the force is 50 times the velocity.
  EXPECT_NEAR(ground.Velocity.x, -20.0f, 1e-4f);
  EXPECT_NEAR(ground.Force.x, -1000.0f, 1e-2f);
  EXPECT_NEAR(ground.Position.x, 5.0f, 1e-5f);
  // The carrier is turned a quarter less than the nose: 180 - 90 = 90 degrees.
  EXPECT_NEAR(ground.RotationZ, 90.0f, 1e-4f);
  EXPECT_NEAR(nose_->rotationZ(), 180.0f, 1e-4f);

  // Two launches take the stock from 5 to 3, while the remaining count two lines down stays at 5:
  // launching alone does not lower it.
  EXPECT_EQ(barbarian_->Quantity().Value(), 3);
  EXPECT_TRUE(StateObserver::Instance().IsFirstSpawned().Value());
  EXPECT_EQ(panel_->UnitRemainingCount(), 5);
  EXPECT_FALSE(gauge_->activeSelf()) << "the gauge is hidden again after the release";

  engine::Transform& mounted = ctp_->SelectedUnit()->transform();
  EXPECT_GT(mounted.localPosition().x, 0.0f) << "the next unit pops in from behind";
  // Half a second is enough for the slide to end at its resting offset.
  for (int i = 0; i < 30; ++i)
    engine_.RunFrame();
  EXPECT_NEAR(mounted.localPosition().x, CtpShootCtl::POPUP_OffSET, 1e-4f);
  EXPECT_EQ(mounted.localScale().x, -1.0f);
}

TEST_F(TapShootScene, APressAimsTheNoseAndDrawsThePreviewWithAYellowLastDot) {
  SetUpPanel(5, 0);
  EXPECT_NEAR(nose_->rotationZ(), CtpShootCtl::INIT_ANGLE, 1e-4f);
  BeReady();

  // World (8.89, 5) as seen from the nose at (5, 0) lies at about 52 degrees, which the aim has to
  // limit to 90.
  platform_.PointerDown(NextFrame(), {1280, 720});  // upper right of the nose
  // 20 frames are about 0.33 s: past the 0.2 s of the gauge and already long enough for the flight
  // colour.
  for (int i = 0; i < 20; ++i)
    engine_.RunFrame();

  EXPECT_NEAR(nose_->rotationZ(), 90.0f, 1e-4f) << "the aim never points into the right half";
  // With the nose pointing straight up, the first dot keeps the nose's x and differs only in
  // height.
  EXPECT_NEAR(dots_[0]->transform().position().x, 5.0f, 1e-4f);
  EXPECT_GT(dots_[0]->transform().position().y, 1.5f);
  EXPECT_EQ(dots_.back()->GetComponent<engine::SpriteRenderer>()->color(),
            CtpShootCtl::TRACK_FLY_COLOR);
  EXPECT_TRUE(gauge_->activeSelf()) << "shown after 0.2 s of holding";
  EXPECT_GT(tap_->Gauge().Fill(), 0.4f);
}

TEST_F(TapShootScene, NothingLaunchesBeforeTheBattleIsReadyOrItsCarriersOrAfterADragStarts) {
  SetUpPanel(2, 0);

  Tap(CENTER);
  EXPECT_TRUE(launched_.empty()) << "not ready yet";

  BeReady();
  // Reports an empty pool for every kind, whatever the panel still has in stock.
  ctp_->SetPreparedCarriers([](int) { return std::size_t{0}; });
  Tap(CENTER);
  EXPECT_TRUE(launched_.empty()) << "no carrier of the kind is ready yet";
  EXPECT_EQ(barbarian_->Quantity().Value(), 2) << "the unit is kept";
  // A refused release still ends the hold, so the next press starts from nothing.
  EXPECT_FALSE(tap_->Gauge().IsHolding());
  // An empty function removes the pool check, so only the drag can stop the next launch.
  ctp_->SetPreparedCarriers({});

  platform_.PointerDown(NextFrame(), CENTER);
  engine_.RunFrame();
  // Moves 10 pixels a frame, 50 in all, with the pointer held down throughout.
  for (int i = 1; i <= 5; ++i) {
    platform_.PointerMove(NextFrame(), CENTER + Vector2{10.0f * i, 0});
    engine_.RunFrame();
  }
  platform_.PointerUp(NextFrame(), CENTER + Vector2{50, 0});
  engine_.RunFrame();

  EXPECT_TRUE(launched_.empty()) << "a drag cancels the launch";
  EXPECT_EQ(barbarian_->Quantity().Value(), 2);
  // None of the three refusals may count as the first spawn.
  EXPECT_FALSE(StateObserver::Instance().IsFirstSpawned().Value());
}

TEST_F(TapShootScene, TheLastUnitEmptiesTheCatapultAndLaterReleasesDoNothing) {
  SetUpPanel(1, 0);
  BeReady();
  engine::GameObject& mounted = *ctp_->SelectedUnit();
  EXPECT_EQ(mounted.transform().localScale().y, 1.0f) << "the selected kind is shown";

  Tap(CENTER);
  // The stock is already 0 here, so this release must add no launch and must not push the quantity
  // below zero.
  Tap(CENTER);

  EXPECT_EQ(launched_.size(), 1u);
  EXPECT_EQ(barbarian_->Quantity().Value(), 0);
  EXPECT_FALSE(mounted.activeSelf());

  panel_->SetSelected(goblin_);  // an exhausted kind: nothing is shown, nothing launches
  Tap(CENTER);
  EXPECT_EQ(launched_.size(), 1u);
  EXPECT_EQ(scene().Find("Catapult/Nose/Goblin")->transform().localScale().x, 0.0f);
}

TEST_F(TapShootScene, AGoblinReleaseThrowsThreeCarriersForOneUnit) {
  SetUpPanel(0, 2);
  // SetUpPanel left the barbarian selected, and it has no units here.
  panel_->SetSelected(goblin_);
  BeReady();

  Tap(CENTER);

  ASSERT_EQ(launched_.size(), 3u);
  // The aim is 180 degrees. The first carrier leaves at 165, where the sine is about 0.26, the
  // second along the aim and the third below it.
  EXPECT_NEAR(launched_[0].Shot.UnitVector.y, std::sin(165.0f * engine::mathf::kDeg2Rad), 1e-5f);
  EXPECT_NEAR(launched_[1].Shot.UnitVector.y, 0.0f, 1e-5f);
  EXPECT_LT(launched_[2].Shot.UnitVector.y, 0.0f);
  // Three carriers cost a single unit: 2 - 1 = 1.
  EXPECT_EQ(goblin_->Quantity().Value(), 1);
}

}  // namespace
