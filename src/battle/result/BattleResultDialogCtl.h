// The stage battle's result dialog: slides up with the outcome, fills the earned stars one after
// the other, wobbles a new-record badge, and offers the stage list, the next stage, a retry and
// (once the result is saved) the way home. A defeat names its reason and offers the next stage
// only when that stage is already open (the one played was cleared before).
//
//   <object with this component>
//     background            first child: shown when the dialog opens
//       dialog              its first child: the panel that slides in
#pragma once

#include <functional>
#include <vector>

#include "battle/result/DefeatReason.h"
#include "gamedata/StageSettingSO.h"
#include "platform/core/Component.h"
#include "platform/core/Ease.h"
#include "storage/prefs/StagePrefsDto.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class SceneTransitionManager;
struct BattleResultDto;

class BattleResultDialogCtl : public engine::Component {
 public:
  // The panel starts this far below its resting place.
  static constexpr float OPEN_OFFSET_Y = 485.0f;
  static constexpr float STAR_DURATION = 0.5f;
  static constexpr float STAR_INTERVAL = 0.4f;
  static constexpr float NEW_RECORD_DURATION = 0.6f;

  // Scene-wired before the component wakes.
  engine::Button* btnStageSelect = nullptr;
  engine::Button* btnNext = nullptr;
  engine::Button* btnRetry = nullptr;
  // Its action is the scene's; usable only after Complete.
  engine::Button* btnBackToHome = nullptr;
  SceneTransitionManager* sceneTransitionManager = nullptr;
  StageSettingSO stageSettingSO;
  // The earned-star pictures, scaled up one per star.
  std::vector<engine::Transform*> stars;
  engine::Transform* NewRecordTfm = nullptr;
  engine::Text* TxtTitle = nullptr;
  engine::Text* txtGold = nullptr;
  engine::Text* txtWaitForCompletion = nullptr;
  // The reward's row (label, coin, amount), hidden on a defeat; optional (then the amount alone).
  engine::GameObject* goldRow = nullptr;
  // Why a battle was lost; hidden on a win. Optional.
  engine::Text* txtReason = nullptr;
  engine::Ease ease = engine::Ease::OutBack;
  float duration = 0.7f;

  void OpenWin(const BattleResultDto& battleResultDto);
  void OpenLose(DefeatReason reason);
  // The message key naming `reason`.
  static const char* ReasonKey(DefeatReason reason);
  // The result is saved: the way home opens and the waiting text goes.
  void Complete();

  // The stage after the one played, or the one played when it was the last.
  const StagePrefsDto& nextStagePrefsDtoOrCurrent() const { return nextStagePrefsDtoOrCurrent_; }
  bool hasNextStage() const { return hasNextStage_; }
  // Whether the stage after the one played can be chosen: there is one and the one played has
  // been cleared.
  bool isNextStageOpen() const;

  // Throws std::logic_error when the dialog's nodes or buttons are missing.
  void Awake() override;

 private:
  void WireButtons();
  void GoNextStage();
  void SetTitle(const char* key);
  // Shows the background and slides the panel in; `onArrived` runs when it is in place.
  void Open(std::function<void()> onArrived);
  void FillStars(int star);
  void WobbleNewRecord();

  engine::GameObject* background_ = nullptr;
  engine::Transform* dialogTfm_ = nullptr;
  StagePrefsDto currentStage_;
  StagePrefsDto nextStagePrefsDtoOrCurrent_;
  bool hasNextStage_ = false;
  bool lost_ = false;
};
