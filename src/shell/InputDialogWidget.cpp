/*
 * Extends the message dialog with a text field and a way back after a failure: ShowError rewires
 * the error button to reopen the dialog.
 */
#include "shell/InputDialogWidget.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

void InputDialogWidget::Reset() {
  DialogWidget::Reset();
  InputField->SetText("");
}

void InputDialogWidget::ShowError(const DialogException& error) {
  DialogWidget::ShowError(error);
  // Each failure adds a listener, so the previous one goes first.
  btnError->onClick.RemoveAllListeners();
  btnError->onClick.AddListener([this] {
    fullBGForError->SetActive(false);
    // Open, unlike Init, does not reset, so the input and button actions survive.
    Open(true);
  });
}

const char* InputDialogWidget::MissingMember() const {
  if (const char* missing = DialogWidget::MissingMember())
    return missing;
  if (!InputField)
    return "InputField";
  if (!btnError)
    return "btnError";
  return nullptr;
}
