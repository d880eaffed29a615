/*
 * Judges a running battle from the crystal, the clock and the remaining units, and reports the
 * outcome once. Init must come first, since it stores what is judged and subscribes to the ready
 * state that starts the clock. JudgeAsync then updates the time and checks for a win before a
 * defeat. Both endings, and a surrender, raise the shared IsBattleEnd flag before awaiting the
 * handler, and that flag turns later calls away.
 */
#include "battle/result/BattleResultCtl.h"

#include <algorithm>
#include <utility>

#include "battle/StateObserver.h"
#include "battle/result/BaseVictoryCtl.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/stage/StageGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/AdvertisementCtl.h"
#include "shell/FormatMod.h"
#include "shell/SoundUI.h"

namespace {

double Realtime() {
  return engine::Engine::Current().time().realtimeSinceStartup();
}

bool IsGone(const engine::GameObject* object) {
  return object == nullptr || object->isDestroyed();
}

}  // namespace

void BattleResultCtl::Init(engine::GameObject& enemyCrystal, const StageGenerator& stageGenerator,
                           std::shared_ptr<BaseVictoryCtl> baseVictoryCtl) {
  enemyCrystal_ = &enemyCrystal;
  enemyCrystalAlive_ = enemyCrystal.lifetime();
  stageGenerator_ = &stageGenerator;
  baseVictoryCtl_ = std::move(baseVictoryCtl);
  StateObserver::Instance()
      .IsReady()
      .Subscribe([this](bool ready) {
        // Only the first ready signal sets the start; a repeated one must not restart the clock.
        if (ready && !startRealTime_)
          startRealTime_ = Realtime();
      })
      .AddTo(gameObject());
}

engine::Task<void> BattleResultCtl::JudgeAsync() {
  if (!startRealTime_ || StateObserver::Instance().IsBattleEnd().Value())
    co_return;
  Tick();
  // Checked first, so a crystal that falls on the tick when time runs out or the last unit dies
  // still counts as a win.
  if (IsEnemyCrystalDestroyed())
    co_await WinAsync(CountStars());
  else if (const std::optional<DefeatReason> reason = Defeat())
    co_await LoseAsync(*reason);
}

engine::Task<void> BattleResultCtl::SurrenderAsync() {
  if (StateObserver::Instance().IsBattleEnd().Value())
    co_return;
  co_await LoseAsync(DefeatReason::Surrender);
}

void BattleResultCtl::Tick() {
  double t = Realtime() - *startRealTime_;
  // A clock that ran backwards counts as time up.
  if (t < 0.0 || t < currentTime_)
    t = MAX_MATCH_TIME;
  currentTime_ = t;
  ShowRemainingTime();
}

void BattleResultCtl::ShowRemainingTime() const {
  if (!txtBattleTime)
    return;
  const double remaining = MAX_MATCH_TIME - currentTime_;
  txtBattleTime->SetText(FormatMod::BattleTime(remaining));
  // The limit is inclusive: at 170 s elapsed, 10 remain and the text is already red.
  txtBattleTime->SetColor(remaining <= WARNING_TIME ? WARNING_TIME_COLOR : TIME_COLOR);
}

bool BattleResultCtl::IsEnemyCrystalDestroyed() const {
  // The lifetime token is tested first, so the raw pointer is not followed once the object is
  // gone.
  return enemyCrystalAlive_.expired() || enemyCrystal_->isDestroyed();
}

int BattleResultCtl::CountStars() const {
  const StageGenerator::ObjectList& miniCrystals = stageGenerator_->MiniCrystalList();
  // Winning alone gives one star; with two mini crystals gone the result is 3.
  return 1 + static_cast<int>(std::ranges::count_if(miniCrystals, IsGone));
}

std::optional<DefeatReason> BattleResultCtl::Defeat() const {
  if (currentTime_ > MAX_MATCH_TIME)
    return DefeatReason::TimeUp;
  const std::shared_ptr<SpawnPanelModel>& panel = StateObserver::Instance().SpawnPanelModel();
  if (panel && panel->UnitRemainingCount() <= 0)
    return DefeatReason::ArmyLost;
  return std::nullopt;
}

engine::Task<void> BattleResultCtl::WinAsync(int star) {
  if (SoundUI* sound = SoundUI::Instance())
    sound->Victory();
  EndBattle();
  std::shared_ptr<BaseVictoryCtl> handler = baseVictoryCtl_;  // outlives the judge if need be
  co_await handler->SaveAsync(star);
}

engine::Task<void> BattleResultCtl::LoseAsync(DefeatReason reason) {
  if (SoundUI* sound = SoundUI::Instance())
    sound->Defeat();
  EndBattle();
  std::shared_ptr<BaseVictoryCtl> handler = baseVictoryCtl_;
  co_await handler->LoseAsync(reason);
}

void BattleResultCtl::EndBattle() {
  // Set before the handler's task is awaited, so a tick during a slow save cannot judge the battle
  // again.
  StateObserver::Instance().IsBattleEnd().SetValue(true);
  if (admobInterstintial)
    admobInterstintial->TryShow();
}
