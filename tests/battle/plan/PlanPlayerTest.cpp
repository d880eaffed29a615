/*
 * Plays launch plans through the catapult and its tap surface on a headless engine and records
 * what leaves the catapult. The fixture builds the scene and fills the panel. Play attaches a
 * PlanPlayer, runs some frames, marks the battle ready and runs on, while the subscription on
 * OnLaunch collects each launch with its time since ready. The ready and end flags and the panel
 * go through the shared StateObserver, so they have to be set there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/TapShootCtl.h"
#include "battle/plan/PlanPlayer.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"

namespace {

// A catapult whose nose is at world (5, 0), a full-screen tap surface and a panel of three
// barbarians and one giant; the plan's launches are recorded with the time they left.
class PlanPlayerScene : public ::testing::Test {
 protected:
  struct Launch {
    CarrierLaunchDto dto;
    double at;
  };

  PlanPlayerScene() {
    // The observer outlives a test, so flags left by an earlier one, such as the end of the
    // battle, are cleared before anything here reads them.
    StateObserver::Reset();
    engine::InstallAppSystems(engine_);
    engine::GameObject& camera = scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
    engine::GameObject& catapult = scene().CreateObject("ctp");
    catapult.transform().SetPosition({5, 0, 0});
    engine::GameObject& nose = scene().CreateObject("Nose", &catapult);
    ctp_ =
        &catapult.AddComponent<CtpShootCtl>(nose.transform(), std::vector<engine::GameObject*>{});
    engine::CreateCanvas(scene(), "Canvas");
    engine::RectTransform& surface = engine::CreateUiNode(*scene().Find("Canvas"), "TapShoot");
    surface.SetAnchorsStretch();
    surface.gameObject().AddComponent<engine::Image>();
    surface.gameObject().AddComponent<TapShootCtl>(*ctp_, nullptr, nullptr);

    panel_ = SpawnPanelModel::Create();
    barbarians_ = panel_->AddItem({std::make_shared<BarbarianMeta>(), 3});
    giants_ = panel_->AddItem({std::make_shared<GiantMeta>(), 1});
    StateObserver::Instance().SetSpawnPanelModel(panel_);
    ctp_->Setup(nullptr, panel_);
    launches_ = ctp_->OnLaunch().Subscribe([this](const CarrierLaunchDto& launch) {
      launched_.push_back({launch, engine::Time::Get().realtimeSinceStartup() - readyAt_});
    });
  }
  ~PlanPlayerScene() override { StateObserver::Reset(); }

  // Step times count from the moment of ready, not from Attach. A tap at 1.0 leaves about 1.5 s
  // after the player was attached and is recorded at about 1.0.
  void Play(std::vector<LaunchStep> steps, double seconds) {
    PlanPlayer::Attach(scene(), LaunchPlan(std::move(steps)));
    Run(0.5);  // still loading: nothing is played yet
    // Read right beside the flag, with no frame in between, so recorded times and step times share
    // one origin.
    readyAt_ = engine::Time::Get().realtimeSinceStartup();
    StateObserver::Instance().IsReady().SetValue(true);
    Run(seconds);
  }
  // Counts 60 frames to the second and drops a fraction of a frame: 0.5 gives 30 frames.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
      engine_.RunFrame();
  }

  engine::Scene& scene() { return engine_.scenes().activeScene(); }

  // Declared before the engine that is built on it, so it is also destroyed after it.
  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  CtpShootCtl* ctp_ = nullptr;
  std::shared_ptr<SpawnPanelModel> panel_;
  std::shared_ptr<SpawnItemModel> barbarians_, giants_;
  double readyAt_ = 0.0;
  std::vector<Launch> launched_;
  // The last member, so it is destroyed before launched_, which the subscribed callback writes to.
  engine::Disposable launches_;
};

// Covers both sides of the 0.7 s limit. A launch leaves when its hold is over, so the giant
// pressed at 2.0 for 0.69 s leaves at 2.69 and the last barbarian, pressed at 3.0, leaves at 3.7.
TEST_F(PlanPlayerScene, EachStepLaunchesItsKindOnTimeTowardItsPointAndFliesFromTheFullHold) {
  Play({{.t = 1.0, .unitId = AbsUnitMeta::ID_BARBARIAN, .point = {0, 0}, .hold = 0.0},
        {.t = 2.0, .unitId = AbsUnitMeta::ID_GIANT, .point = {0, 5}, .hold = 0.69},
        {.t = 3.0, .unitId = AbsUnitMeta::ID_BARBARIAN, .point = {0, 0}, .hold = 0.7}},
       5.0);

  ASSERT_EQ(launched_.size(), 3u);
  EXPECT_NEAR(launched_[0].at, 1.0, 1.0 / 60 + 1e-9) << "the tap starts as soon as it is due";
  EXPECT_TRUE(launched_[0].dto.Shot.IsGround);
  EXPECT_NEAR(launched_[0].dto.Shot.UnitVector.x, -1.0f, 1e-4f) << "straight toward (0, 0)";
  EXPECT_NEAR(launched_[0].dto.Shot.UnitVector.y, 0.0f, 1e-4f);

  EXPECT_EQ(launched_[1].dto.Shot.UnitMeta, giants_->UnitMeta()) << "the giant was selected";
  EXPECT_TRUE(launched_[1].dto.Shot.IsGround) << "0.69 s is still a ground launch";
  // From the nose at (5, 0) to the point (0, 5) is (-5, 5), about (-0.71, 0.71) as a unit vector,
  // so x equals minus y.
  EXPECT_NEAR(launched_[1].dto.Shot.UnitVector.x, -launched_[1].dto.Shot.UnitVector.y, 1e-3f)
      << "up and to the left at 45°";
  EXPECT_NEAR(launched_[1].at, 2.69, 0.02);

  EXPECT_FALSE(launched_[2].dto.Shot.IsGround) << "held the full 0.7 s";
  EXPECT_NEAR(launched_[2].at, 3.7, 0.02);
  EXPECT_EQ(barbarians_->Quantity().Value(), 1);
  EXPECT_EQ(giants_->Quantity().Value(), 0);
  EXPECT_TRUE(StateObserver::Instance().IsFirstSpawned().Value());
}

TEST_F(PlanPlayerScene, StepsForAKindNotBroughtOrUsedUpAreSkippedAndTheRestPlays) {
  // No cannon is in the panel and the only giant goes at 0.5, so the first and third steps are
  // dropped without holding up the ones after them.
  Play({{.t = 0.5, .unitId = AbsUnitMeta::ID_CANNON, .point = {0, 0}},
        {.t = 0.5, .unitId = AbsUnitMeta::ID_GIANT, .point = {0, 0}},
        {.t = 0.6, .unitId = AbsUnitMeta::ID_GIANT, .point = {0, 0}},
        {.t = 0.7, .unitId = AbsUnitMeta::ID_BARBARIAN, .point = {0, 0}}},
       2.0);

  ASSERT_EQ(launched_.size(), 2u);
  EXPECT_EQ(launched_[0].dto.Shot.UnitMeta, giants_->UnitMeta());
  EXPECT_EQ(launched_[1].dto.Shot.UnitMeta, barbarians_->UnitMeta());
  EXPECT_EQ(barbarians_->Quantity().Value(), 2);
}

TEST_F(PlanPlayerScene, NothingIsLaunchedAfterTheBattleHasEnded) {
  // Pressed at 0.5 with a hold of 1.0, the barbarian would leave at 1.5. The battle ends at 0.8,
  // in the middle of the hold, and the press has to be dropped without using up a unit.
  Play({{.t = 0.5, .unitId = AbsUnitMeta::ID_BARBARIAN, .point = {0, 0}, .hold = 1.0}}, 0.8);
  StateObserver::Instance().IsBattleEnd().SetValue(true);
  Run(2.0);

  EXPECT_TRUE(launched_.empty());
  EXPECT_EQ(barbarians_->Quantity().Value(), 3);
}

}  // namespace
