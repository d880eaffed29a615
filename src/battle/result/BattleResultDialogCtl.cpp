/*
 * Runs the result panel from waking to the moment the player leaves. Awake finds the nodes by
 * child position, works out the next stage and hides the backdrop, so it has to run before OpenWin
 * or OpenLose. Both outcomes set their texts first and then share Open, whose arrival callback
 * starts the stars and the badge on a win and is empty on a defeat. Complete is a separate step
 * for the caller, because the way home stays blocked until then.
 */
#include "battle/result/BattleResultDialogCtl.h"

#include <stdexcept>
#include <utility>

#include "battle/result/BattleResultDto.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/FormatMod.h"
#include "shell/LKey.h"
#include "shell/Msg.h"
#include "shell/SceneTransitionManager.h"
#include "shell/TextTransGUI.h"
#include "storage/prefs/StagePrefs.h"
#include "storage/repo/ClearDataDictRepo.h"

namespace {

engine::GameObject& FirstChild(const engine::GameObject& parent, const char* what) {
  if (parent.children().empty())
    throw std::logic_error(std::string("結果ダイアログに") + what + "がありません。");
  return *parent.children().front();
}

// Turns an unwired pointer into an exception naming the field. The button listeners call it at
// click time, so a missing sceneTransitionManager shows up on the click and not in Awake.
template <class T>
T& Require(T* member, const char* name) {
  if (!member)
    throw std::logic_error(std::string("結果ダイアログの") + name + "が未設定です。");
  return *member;
}

}  // namespace

void BattleResultDialogCtl::Awake() {
  background_ = &FirstChild(gameObject(), "background");
  dialogTfm_ = &FirstChild(*background_, "dialog").transform();
  currentStage_ = StagePrefs::Load();
  // SetNextStage changes the object it is called on, so it works on a copy and currentStage_ keeps
  // the stage just played, which isNextStageOpen looks up.
  nextStagePrefsDtoOrCurrent_ = currentStage_;
  hasNextStage_ = nextStagePrefsDtoOrCurrent_.SetNextStage(stageSettingSO);
  WireButtons();
  background_->SetActive(false);
}

void BattleResultDialogCtl::WireButtons() {
  Require(btnStageSelect, "btnStageSelect").onClick.AddListener([this] {
    Require(sceneTransitionManager, "sceneTransitionManager").GoStageSelectAsNewStack();
  });
  Require(btnNext, "btnNext").onClick.AddListener([this] { GoNextStage(); });
  Require(btnRetry, "btnRetry").onClick.AddListener([this] {
    Require(sceneTransitionManager, "sceneTransitionManager").ReloadNoStack();
  });
  Require(btnBackToHome, "btnBackToHome").SetInteractable(false);
}

// After a defeat a locked next stage stays locked: the same stage again.
void BattleResultDialogCtl::GoNextStage() {
  // A win skips the clear-data lookup because lost_ is false. When nothing is saved here, the
  // reload plays the current stage again.
  if (hasNextStage_ && (!lost_ || isNextStageOpen()))
    StagePrefs::Save(nextStagePrefsDtoOrCurrent_);
  Require(sceneTransitionManager, "sceneTransitionManager").ReloadNoStack();
}

void BattleResultDialogCtl::OpenWin(const BattleResultDto& battleResultDto) {
  Require(txtGold, "txtGold").SetText(FormatMod::Gold(battleResultDto.Gold));
  if (txtReason)
    txtReason->gameObject().SetActive(false);
  // The result is copied into the callback, which runs only after the slide, when the caller's
  // reference may be gone.
  Open([this, result = battleResultDto] {
    FillStars(result.Star);
    if (result.HasNewRecord())
      WobbleNewRecord();
  });
}

void BattleResultDialogCtl::OpenLose(DefeatReason reason) {
  lost_ = true;
  SetTitle(LKey::RESULT_TITLE_DEFEAT);
  // Hiding the row takes the label and coin with it; without a row only the amount disappears.
  engine::GameObject& reward = goldRow ? *goldRow : Require(txtGold, "txtGold").gameObject();
  reward.SetActive(false);  // nothing earned
  if (txtReason) {
    txtReason->gameObject().SetActive(true);
    txtReason->SetText(Msg::Get(ReasonKey(reason)));
  }
  btnNext->gameObject().SetActive(isNextStageOpen());
  Open({});
}

const char* BattleResultDialogCtl::ReasonKey(DefeatReason reason) {
  switch (reason) {
    case DefeatReason::TimeUp:
      return LKey::RESULT_REASON_TIME_UP;
    case DefeatReason::ArmyLost:
      return LKey::RESULT_REASON_ARMY_LOST;
    case DefeatReason::Surrender:
      // Surrender leaves the switch for the final return, which also gives any value outside the
      // enumerators a valid key.
      break;
  }
  return LKey::RESULT_REASON_SURRENDER;
}

bool BattleResultDialogCtl::isNextStageOpen() const {
  return hasNextStage_ &&
         ClearDataDictRepo().LoadRecord().contains(currentStage_.GetClearDataKeyName());
}

// A title filled from the tables takes the new key, also when it wakes only now.
void BattleResultDialogCtl::SetTitle(const char* key) {
  engine::Text& title = Require(TxtTitle, "TxtTitle");
  if (auto* translated = title.GetComponent<TextTransGUI>())
    translated->SetTextByKey(key);
  else
    title.SetText(Msg::Get(key));
}

void BattleResultDialogCtl::Complete() {
  Require(btnBackToHome, "btnBackToHome").SetInteractable(true);
  if (txtWaitForCompletion)
    txtWaitForCompletion->gameObject().SetActive(false);
}

void BattleResultDialogCtl::Open(std::function<void()> onArrived) {
  background_->SetActive(true);
  // The resting place is read before the shift and becomes the target: a rest y of 0 starts at
  // -485 and ends at 0. The panel must therefore be at rest when this is called.
  engine::Vector3 rest = dialogTfm_->localPosition();
  dialogTfm_->SetLocalPosition({rest.x, rest.y - OPEN_OFFSET_Y, rest.z});
  engine::DoLocalMoveY(*dialogTfm_, rest.y, duration)
      .SetEase(ease)
      .OnComplete([onArrived = std::move(onArrived)] {
        // OpenLose passes an empty function, and calling one would throw.
        if (onArrived)
          onArrived();
      });
}

void BattleResultDialogCtl::FillStars(int star) {
  // Stops at the slots or the earned stars, whichever is fewer; the signed comparison makes zero
  // or less fill none. Two stars start at 0 and 0.4 s, each growing for 0.5 s, so they overlap
  // slightly.
  for (std::size_t i = 0; i < stars.size() && static_cast<int>(i) < star; ++i)
    engine::DoScale(*stars[i], 1.0f, STAR_DURATION)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(static_cast<float>(i) * STAR_INTERVAL);
}

void BattleResultDialogCtl::WobbleNewRecord() {
  engine::Transform& badge = Require(NewRecordTfm, "NewRecordTfm");
  // With three slots this is (3 - 1 + 0.5) * 0.4 = 1.0 s, shortly after the third star's start at
  // 0.8 s. It counts slots, not earned stars, so the badge comes at the same time for one star.
  const float delay = (static_cast<float>(stars.size()) - 1.0f + 0.5f) * STAR_INTERVAL;
  // A timer, so the badge shows exactly when its rotation starts.
  engine::DoFloat(0.0f, 1.0f, 0.0f, [](float) {})
      .SetDelay(delay)
      .SetLink(badge.gameObject())
      .OnComplete([&badge] {
        badge.gameObject().SetActive(true);
        // The target is the negated starting angle, so a badge tilted by 8 degrees swings between
        // 8 and -8 without end.
        engine::DoLocalRotateZ(badge, -badge.localRotationZ(), NEW_RECORD_DURATION)
            .SetLoops(-1, engine::LoopType::Yoyo);
      });
}
