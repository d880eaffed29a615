// What a dialog shows: a description and up to three buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Task.h"

struct DialogBtnDto {
  // The button's label, already localized.
  std::string Name;
  // Runs when the button is pressed; null just closes the dialog.
  std::function<engine::Task<void>()> OnClick;
};

struct DialogDto {
  std::string Description;
  std::optional<DialogBtnDto> YesDto;
  std::optional<DialogBtnDto> NoDto;
  std::optional<DialogBtnDto> CancelDto;
};

// The text-input dialog's description and buttons.
struct InputDialogDto : DialogDto {};
