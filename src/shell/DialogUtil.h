// Shortcuts for the dialogs every scene shows.
#pragma once

#include "shell/DialogWidget.h"

class DialogUtil {
 public:
  DialogUtil() = delete;

  // Opens the general-error dialog: "E_DEFAULT" with a single "ok" button running `OnYes`.
  static void OpenError(DialogWidget& dialogWidget, DialogWidget::Action OnYes);
};
