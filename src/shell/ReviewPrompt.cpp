/*
 * Runs the review prompt from request to stored answer. Awake checks the layout, hides the panel
 * and connects both buttons to Answer; Request fills in the texts and shows the panel. The stored
 * answer is what keeps later requests silent, so Request looks at it first.
 */
#include "shell/ReviewPrompt.h"

#include <stdexcept>

#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/LKey.h"
#include "shell/LocalizationCtl.h"

bool ReviewPrompt::ShouldRequest(bool isFirstClear, int wave) {
  return isFirstClear && (wave == 5 || wave == 10);
}

void ReviewPrompt::Request() {
  if (answered() || isShowing())
    return;
  SetTexts();
  panel->SetActive(true);
}

bool ReviewPrompt::isShowing() const {
  return panel && panel->activeSelf();
}

bool ReviewPrompt::answered() const {
  // Zero counts as unanswered, so the ANSWER_ values must stay non-zero.
  return Prefs().GetInt(KEY_REVIEW_ANSWERED) != 0;
}

void ReviewPrompt::Awake() {
  if (!panel || !description || !btnRate || !rateTxt || !btnDecline || !declineTxt)
    throw std::logic_error("ReviewPrompt: the layout left a member unset");
  panel->SetActive(false);
  btnRate->onClick.AddListener([this] { Answer(ANSWER_RATE); });
  btnDecline->onClick.AddListener([this] { Answer(ANSWER_DECLINE); });
}

// Hides the prompt and keeps the answer; a failed save only means it may ask once more.
void ReviewPrompt::Answer(int answer) {
  panel->SetActive(false);
  Prefs().SetInt(KEY_REVIEW_ANSWERED, answer);
  try {
    Prefs().Save();
  } catch (const engine::FileError& e) {
    engine::log::Error("レビューの回答を保存できませんでした: {}", e.what());
  }
  // Runs last, when the answer is already recorded, so an exception from the callback cannot undo
  // it. An empty onRate is skipped, because calling it would throw.
  if (answer == ANSWER_RATE && onRate)
    onRate();
}

void ReviewPrompt::SetTexts() {
  const LocalizationCtl* texts = LocalizationCtl::Instance();
  // Without a localization object the prompt falls back to English.
  bool japanese = texts && texts->lang() == LocalizationCtl::LANG_JA;
  description->SetText(japanese ? MSG_JA : MSG_EN);
  rateTxt->SetText(texts ? texts->Get(LKey::YES) : "Yes");
  declineTxt->SetText(texts ? texts->Get(LKey::NO) : "No");
}

engine::Prefs& ReviewPrompt::Prefs() const {
  return prefs ? *prefs : engine::Prefs::Get();
}
