/*
 * Fills the dialog from a DTO and runs the pressed button's action as a detached coroutine. Init
 * wires each button through GetCommonCallback to RunAction, which swaps the dialog for the waiting
 * cover, awaits the action, then either removes the cover or hands a DialogException to ShowError.
 */
#include "shell/DialogWidget.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/DialogException.h"

void DialogWidget::Init(const DialogDto& dto) {
  // Clears the previous DTO's listeners first; without this, one press on a reused dialog would
  // run the old action as well as the new one.
  Reset();
  Description->SetText(dto.Description);
  InitButton(dto.YesDto, btnYes, yesTxt);
  InitButton(dto.NoDto, btnNo, noTxt);
  InitButton(dto.CancelDto, btnCancel, cancelTxt);
  parentButton->SetActive(dto.YesDto || dto.NoDto || dto.CancelDto);
}

void DialogWidget::InitButton(const std::optional<DialogBtnDto>& dto, engine::Button* button,
                              engine::Text* label) {
  button->gameObject().SetActive(dto.has_value());
  if (!dto)
    return;
  label->SetText(dto->Name);
  button->onClick.AddListener(GetCommonCallback(dto->OnClick));
}

void DialogWidget::Open(bool isOpen) {
  RequireLayout();
  fullScreenBG->SetActive(isOpen);
}

bool DialogWidget::IsOpen() const {
  RequireLayout();
  return fullScreenBG->activeSelf() || fullBGForWaiting->activeSelf() ||
         fullBGForError->activeSelf();
}

void DialogWidget::Reset() {
  RequireLayout();
  Description->SetText("");
  for (engine::Button* button : {btnYes, btnNo, btnCancel})
    button->onClick.RemoveAllListeners();
}

std::function<void()> DialogWidget::GetCommonCallback(Action callback) {
  // Each click passes RunAction a fresh copy of the callback, so the handler can fire again.
  // Forget lets the click return without waiting for the action.
  return [this, callback = std::move(callback)] { RunAction(callback).Forget(); };
}

// The callback is taken by value so that the coroutine frame owns it: a Reset during the wait may
// destroy the listener it came from.
engine::Task<void> DialogWidget::RunAction(Action callback) {
  Open(false);
  if (!callback)
    co_return;
  engine::GameObject* waiting = fullBGForWaiting;
  waiting->SetActive(true);
  // The scene may be replaced while the action runs: check before touching anything.
  std::weak_ptr<void> widgetAlive = gameObject().lifetime();
  // Both tokens are taken before the await, while the objects surely exist; afterwards the locals
  // can be tested without touching `this`.
  std::weak_ptr<void> waitingAlive = waiting->lifetime();
  try {
    co_await callback();
  } catch (const DialogException& error) {
    // ShowError uses the widget as well as the cover, so both must have survived; otherwise the
    // message is dropped with its scene.
    if (!widgetAlive.expired() && !waitingAlive.expired())
      ShowError(error);
    co_return;
  }
  if (!waitingAlive.expired())
    waiting->SetActive(false);
}

void DialogWidget::ShowError(const DialogException& error) {
  fullBGForWaiting->SetActive(false);
  fullBGForError->SetActive(true);
  DescriptionForError->SetText(error.what());
}

const char* DialogWidget::MissingMember() const {
  struct Member {
    const void* value;
    const char* name;
  };
  const Member members[] = {
      {fullScreenBG, "fullScreenBG"},
      {fullBGForWaiting, "fullBGForWaiting"},
      {fullBGForError, "fullBGForError"},
      {DescriptionForError, "DescriptionForError"},
      {Description, "Description"},
      {parentButton, "parentButton"},
      {btnYes, "btnYes"},
      {yesTxt, "yesTxt"},
      {btnNo, "btnNo"},
      {noTxt, "noTxt"},
      {btnCancel, "btnCancel"},
      {cancelTxt, "cancelTxt"},
  };
  // The first null in list order is the one reported: with fullScreenBG and btnYes both unset, the
  // error names fullScreenBG.
  for (const Member& member : members)
    if (!member.value)
      return member.name;
  return nullptr;
}

void DialogWidget::RequireLayout() const {
  if (const char* missing = MissingMember())
    throw std::logic_error("dialog '" + gameObject().name() + "' has no " + missing);
}
