/*
 * Two subscriptions on the shared battle state drive the recording: the first ready notice stores
 * the starting values, and the first end notice after it turns them into the final figures.
 * Launches are not tracked one by one but derived from the quantities left in the spawn panel.
 */
#include "battle/plan/BattleRecorder.h"

#include <algorithm>

#include "battle/StateObserver.h"
#include "battle/field/FieldInitializer.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/stage/StageGenerator.h"
#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {

// A null entry counts as destroyed too.
int CountDestroyed(const StageGenerator::ObjectList& objects) {
  return static_cast<int>(std::ranges::count_if(
      objects, [](const engine::GameObject* object) { return !object || object->isDestroyed(); }));
}

StageGenerator* FindGenerator(engine::Scene& scene) {
  for (engine::GameObject* root : scene.roots())
    if (auto* generator = root->GetComponentInChildren<StageGenerator>(true))
      return generator;
  return nullptr;
}

}  // namespace

BattleRecorder& BattleRecorder::Attach(engine::Scene& scene) {
  return scene.CreateObject("BattleRecorder").AddComponent<BattleRecorder>(FindGenerator(scene));
}

void BattleRecorder::Start() {
  StateObserver& state = StateObserver::Instance();
  readySubscription_ = state.IsReady().Subscribe([this](bool ready) {
    // Later ready notices are ignored, so the starting values are taken once.
    if (ready && !readyAt_)
      OnReady();
  });
  endSubscription_ = state.IsBattleEnd().Subscribe([this](bool ended) {
    // An end without a ready is skipped, as OnEnd needs the starting time; figures once taken are
    // not overwritten.
    if (ended && readyAt_ && !figures_)
      OnEnd();
  });
}

void BattleRecorder::OnReady() {
  const engine::Time& time = engine::Time::Get();
  readyAt_ = time.realtimeSinceStartup();
  readyTick_ = time.fixedStepCount();
  broughtUnits_ = UnitsLeftToLaunch();
  const auto& field = StateObserver::Instance().FieldInitializer();
  if (engine::GameObject* crystal = field ? field->Crystal() : nullptr) {
    // The status pointer is plain, so the crystal's lifetime is kept beside it and checked before
    // each use.
    crystalAlive_ = crystal->lifetime();
    crystalStatus_ = crystal->GetComponent<UnitStatus>();
  }
}

void BattleRecorder::OnEnd() {
  const engine::Time& time = engine::Time::Get();
  BattleFigures figures;
  // The running tick is added by hand: ready at count 100 and ended inside a tick at count 400
  // gives 301.
  figures.elapsedSeconds = time.realtimeSinceStartup() - *readyAt_;
  // The judge runs inside the tick, before the tick is counted.
  figures.ticks = time.fixedStepCount() - readyTick_ + (time.inFixedTimeStep() ? 1 : 0);
  const int left = UnitsLeftToLaunch();
  figures.launched = broughtUnits_ - left;
  // The remaining count includes units not yet launched. With 10 brought, 4 left and 7 remaining,
  // 6 were launched and 3 of them are alive.
  if (const auto& panel = StateObserver::Instance().SpawnPanelModel())
    figures.unitsAlive = std::max(0, panel->UnitRemainingCount() - left);
  figures.crystalHp = CrystalHp();
  if (generator_) {
    figures.miniCrystalsDestroyed = CountDestroyed(generator_->MiniCrystalList());
    figures.blocksDestroyed = CountDestroyed(generator_->BlockList());
  }
  figures_ = figures;
}

int BattleRecorder::UnitsLeftToLaunch() {
  const auto& panel = StateObserver::Instance().SpawnPanelModel();
  int left = 0;
  if (panel)
    for (const auto& item : panel->Items())
      left += item->Quantity().Value();
  return left;
}

int BattleRecorder::CrystalHp() const {
  // A crystal that is gone, or was not found at the start, reports 0.
  if (!crystalStatus_ || crystalAlive_.expired())
    return 0;
  return std::max(0, crystalStatus_->HP().Value());
}

void BattleRecorder::OnDestroy() {
  // Both callbacks capture this recorder, so they must end with it.
  readySubscription_.Dispose();
  endSubscription_.Dispose();
}
