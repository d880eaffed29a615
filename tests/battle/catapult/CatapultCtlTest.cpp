/*
 * Checks how a catapult picks its unit and when it fires by itself. One test maps each unit type
 * to a meta, and the other runs a catapult in a headless engine and collects its launches through
 * a subscription.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/CatapultCtl.h"
#include "battle/catapult/CtpShootCtl.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

TEST(CatapultCtl, EachUnitTypeMakesAFreshMetaOfItsKind) {
  // IDs start at 1 and types at 0, so type 0 must give ID 1 and so on up to Goblin, the last type
  // tried.
  for (int type = 0; type <= static_cast<int>(CatapultCtl::UnitType::Goblin); ++type) {
    auto meta = CatapultCtl::NewUnitMeta(static_cast<CatapultCtl::UnitType>(type));
    EXPECT_EQ(meta->ID(), type + 1) << type;
  }
  EXPECT_THROW(CatapultCtl::NewUnitMeta(static_cast<CatapultCtl::UnitType>(10)), std::out_of_range);
}

TEST(CatapultCtl, FiresAtItsCatapultsIntervalWithItsHitPoints) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine::InstallAppSystems(engine);
  engine::Scene& scene = engine.scenes().activeScene();
  engine::GameObject& catapult = scene.CreateObject("Catapult");
  engine::GameObject& nose = scene.CreateObject("Nose", &catapult);
  auto& shooter =
      catapult.AddComponent<CtpShootCtl>(nose.transform(), std::vector<engine::GameObject*>{});
  auto& ctl = catapult.AddComponent<CatapultCtl>(CatapultCtl::UnitType::Barbarian, shooter,
                                                 engine::Vector2{-1, 1});
  std::vector<CarrierLaunchDto> launched;
  engine::Disposable subscription =
      shooter.OnLaunch().Subscribe([&](const CarrierLaunchDto& l) { launched.push_back(l); });

  // With a wait of two seconds before each shot, launches fall at about 2 s and 4 s and the next
  // would come at 6 s. A shot fired at once would make three.
  for (int i = 0; i < 60 * 5; ++i)  // five seconds; the barbarian's catapult waits two
    engine.RunFrame();

  EXPECT_EQ(ctl.HP(), 500);
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_EQ(launched[0].Shot.UnitMeta->ID(), AbsUnitMeta::ID_BARBARIAN);
  // The aim (-1, 1) is normalised: -1 / sqrt(2) is -0.7071.
  EXPECT_NEAR(launched[0].Shot.UnitVector.x, -0.7071f, 1e-3f);
  subscription.Dispose();
}

}  // namespace
