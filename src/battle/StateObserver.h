// The state of the running battle, replaced by a fresh one when a battle scene starts.
#pragma once

#include <memory>

#include "platform/core/ReactiveProperty.h"
#include "platform/core/Subject.h"

class SpawnPanelModel;
class FieldInitializer;

class StateObserver {
 public:
  // The current state; created at first use.
  static StateObserver& Instance();
  // Replaces the current state with a fresh one. Subscribers of the old one are abandoned;
  // their handles stay safe to dispose.
  static void Reset();

  StateObserver() = default;
  StateObserver(const StateObserver&) = delete;
  StateObserver& operator=(const StateObserver&) = delete;

  // The opening transition has ended.
  engine::ReactiveProperty<bool>& IsReady() { return isReady_; }
  engine::ReactiveProperty<bool>& IsBattleEnd() { return isBattleEnd_; }
  // Set on every launch; observers see only the first change.
  engine::ReactiveProperty<bool>& IsFirstSpawned() { return isFirstSpawned_; }
  // Each emission shows the hit-point bars for a while.
  engine::Subject<engine::Unit>& OnInspector() { return onInspector_; }

  const std::shared_ptr<::SpawnPanelModel>& SpawnPanelModel() const { return spawnPanelModel_; }
  void SetSpawnPanelModel(std::shared_ptr<::SpawnPanelModel> model);
  const std::shared_ptr<::FieldInitializer>& FieldInitializer() const { return fieldInitializer_; }
  void SetFieldInitializer(std::shared_ptr<::FieldInitializer> initializer);

 private:
  engine::ReactiveProperty<bool> isReady_{false};
  engine::ReactiveProperty<bool> isBattleEnd_{false};
  engine::ReactiveProperty<bool> isFirstSpawned_{false};
  engine::Subject<engine::Unit> onInspector_;
  std::shared_ptr<::SpawnPanelModel> spawnPanelModel_;
  std::shared_ptr<::FieldInitializer> fieldInitializer_;
};
