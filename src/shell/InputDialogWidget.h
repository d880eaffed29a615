// The modal text-input dialog: the message dialog with an input field the caller reads in its
// actions. After a DialogException the error panel's button brings the dialog back with the
// entered text kept, so the player can correct it.
#pragma once

#include "shell/DialogWidget.h"

namespace engine {
class InputField;
}

class InputDialogWidget : public DialogWidget {
 public:
  // Set by the layout.
  engine::InputField* InputField = nullptr;
  engine::Button* btnError = nullptr;  // the error panel's button

  // Also empties the input field.
  void Reset() override;

 protected:
  void ShowError(const DialogException& error) override;
  const char* MissingMember() const override;
};
