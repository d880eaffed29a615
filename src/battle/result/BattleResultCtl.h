// The result judge: once per physics tick it decides whether the battle is over. Won when the
// defender's crystal is gone, lost when the real-time clock has run past MAX_MATCH_TIME or no
// unit of the player is left. It shows the remaining time, ends the battle for everyone else
// (IsBattleEnd) and hands the outcome to the mode's victory handler.
#pragma once

#include <memory>
#include <optional>

#include "battle/result/DefeatReason.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class AdvertisementCtl;
class BaseVictoryCtl;
class StageGenerator;

class BattleResultCtl : public engine::Component {
 public:
  static constexpr int MAX_MATCH_TIME = 180;
  // The remaining time turns red at this many seconds.
  static constexpr double WARNING_TIME = 10.0;
  static constexpr engine::Color TIME_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color WARNING_TIME_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

  // Scene-wired; either may be left null (no time display, no advert).
  engine::Text* txtBattleTime = nullptr;
  AdvertisementCtl* admobInterstintial = nullptr;

  // Once, at the end of the scene's preparation. The clock starts when the battle becomes
  // ready. The crystal and the generator must outlive the judge or be destroyed through the
  // scene; the judge keeps the handler.
  void Init(engine::GameObject& enemyCrystal, const StageGenerator& stageGenerator,
            std::shared_ptr<BaseVictoryCtl> baseVictoryCtl);
  // One judgement; does nothing before the battle is ready or once it has ended. The task
  // carries the handler's failure (a failed save) to the caller.
  engine::Task<void> JudgeAsync();
  // Ends the battle as lost; nothing once it has ended.
  engine::Task<void> SurrenderAsync();

  // Seconds on the clock since the battle became ready (MAX_MATCH_TIME when it ran backwards).
  double currentTime() const { return currentTime_; }

 private:
  void Tick();
  void ShowRemainingTime() const;
  bool IsEnemyCrystalDestroyed() const;
  int CountStars() const;
  // Why the battle is lost by now, if it is.
  std::optional<DefeatReason> Defeat() const;
  engine::Task<void> WinAsync(int star);
  engine::Task<void> LoseAsync(DefeatReason reason);
  void EndBattle();

  std::shared_ptr<BaseVictoryCtl> baseVictoryCtl_;
  engine::GameObject* enemyCrystal_ = nullptr;
  std::weak_ptr<void> enemyCrystalAlive_;
  const StageGenerator* stageGenerator_ = nullptr;
  std::optional<double> startRealTime_;
  double currentTime_ = 0.0;
};
