#include <gtest/gtest.h>

#include <memory>

#include "battle/StateObserver.h"
#include "battle/spawn/SpawnPanelModel.h"

// The field initializer is only held here; its definition comes with the battle field.
class FieldInitializer {};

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
  first.SetFieldInitializer(std::make_shared<FieldInitializer>());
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
  oldReady.Dispose();
  oldInspector.Dispose();
}

TEST(StateObserver, ResetFromInsideANotificationIsSafe) {
  StateObserver::Reset();
  Disposable ender = StateObserver::Instance().IsBattleEnd().Subscribe([](bool end) {
    if (end)
      StateObserver::Reset();
  });
  StateObserver::Instance().IsBattleEnd().SetValue(true);
  EXPECT_FALSE(StateObserver::Instance().IsBattleEnd().Value());
}
