/*
 * Pins down what a reset of the shared battle state must do between two battles. The first test
 * changes the current state, resets it and checks that the next instance has false flags, null
 * pointers and none of the old subscribers. The second resets from inside a notification the state
 * is sending. The state is reached through a static instance, so each test resets it first to shed
 * what an earlier test left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/field/FieldInitializer.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"

using engine::Disposable;
using engine::Unit;

TEST(StateObserver, ASecondBattleStartsFromAFreshState) {
  StateObserver::Reset();
  StateObserver& first = StateObserver::Instance();
  EXPECT_EQ(&first, &StateObserver::Instance());
  int oldCalls = 0;
  Disposable oldReady = first.IsReady().Subscribe([&](bool) { ++oldCalls; });
  Disposable oldInspector = first.OnInspector().Subscribe([&](Unit) { ++oldCalls; });
  first.IsReady().SetValue(true);
  first.IsBattleEnd().SetValue(true);
  first.IsFirstSpawned().SetValue(true);
  first.SetSpawnPanelModel(SpawnPanelModel::Create());
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  engine::Scene& scene = engine.scenes().activeScene();
  engine::GameObject& backgrounds = scene.CreateObject("Backgrounds");
  engine::GameObject& walls = scene.CreateObject("walls", &backgrounds);
  for (const char* wall : {"wall_top", "wall_bottom", "wall_left", "wall_right"})
    scene.CreateObject(wall, &walls);
  scene.CreateObject("Background", &backgrounds);
  first.SetFieldInitializer(std::make_shared<FieldInitializer>(
      std::make_shared<EnemyTeamDto>(), FieldInitializer::TEMP_FIELD_SIZE, nullptr));
  // OnInspector has not fired yet, so both calls come from IsReady: the current value on
  // subscribing, then the change to true.
  EXPECT_EQ(oldCalls, 2);

  StateObserver::Reset();
  StateObserver& second = StateObserver::Instance();
  EXPECT_FALSE(second.IsReady().Value());
  EXPECT_FALSE(second.IsBattleEnd().Value());
  EXPECT_FALSE(second.IsFirstSpawned().Value());
  EXPECT_EQ(second.SpawnPanelModel(), nullptr);
  EXPECT_EQ(second.FieldInitializer(), nullptr);

  second.IsReady().SetValue(true);
  second.OnInspector().OnNext(Unit{});
  EXPECT_EQ(oldCalls, 2) << "subscribers of the old state are abandoned";
  // The handles outlive the reset of the state they belong to, so disposing them this late has to
  // work too.
  oldReady.Dispose();
  oldInspector.Dispose();
}

TEST(StateObserver, ResetFromInsideANotificationIsSafe) {
  StateObserver::Reset();
  Disposable ender = StateObserver::Instance().IsBattleEnd().Subscribe([](bool end) {
    // Subscribing delivers the current false first, so without this condition the reset would run
    // before the value is ever set.
    if (end)
      StateObserver::Reset();
  });
  StateObserver::Instance().IsBattleEnd().SetValue(true);
  EXPECT_FALSE(StateObserver::Instance().IsBattleEnd().Value());
}
