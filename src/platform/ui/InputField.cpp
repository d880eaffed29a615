/*
 * Edits a UTF-8 string from keyboard input while the field has focus. Text changes go through
 * Assign, which applies the limit and refreshes the label, and SetText adds the notification.
 * Focus begins in ActivateInputField and ends in DeactivateInputField, which reports the final
 * text; Update checks each frame whether focus still holds before it reads any keys.
 */
#include "platform/ui/InputField.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {
// UTF-8 bytes after the first of a character have the top bits 10, so counting the other bytes
// counts code points.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::size_t CountCodePoints(const std::string& utf8) {
  std::size_t count = 0;
  for (char c : utf8)
    if (!IsContinuation(c))
      ++count;
  return count;
}

std::string FirstCodePoints(const std::string& utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuation(utf8[i]))
      continue;
    // Stops at the lead byte of the first character too many, so a multi-byte character is never
    // split.
    if (seen == count)
      return utf8.substr(0, i);
    ++seen;
  }
  return utf8;
}

std::string DropLastCodePoint(const std::string& utf8) {
  std::size_t end = utf8.size();
  // Steps back over the trailing bytes to the lead byte, which is then dropped too: "a" plus a
  // two-byte letter goes from 3 bytes to 1. An empty string stays empty.
  while (end > 0 && IsContinuation(utf8[end - 1]))
    --end;
  return utf8.substr(0, end > 0 ? end - 1 : 0);
}

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0)
    throw std::invalid_argument("InputField: negative characterLimit " + std::to_string(limit));
  characterLimit_ = limit;
  // Cuts text already entered to the new limit, raising onValueChanged if that shortens it.
  SetText(text_);
}

bool InputField::Assign(std::string text) {
  if (characterLimit_ > 0)
    text = FirstCodePoints(text, static_cast<std::size_t>(characterLimit_));
  if (text == text_)
    return false;
  text_ = std::move(text);
  UpdateLabel();
  return true;
}

void InputField::SetText(std::string text) {
  if (Assign(std::move(text)))
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  Assign(std::move(text));
}

void InputField::UpdateLabel() {
  if (textComponent)
    textComponent->SetText(text_);
  if (placeholder)
    placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable())
    return;
  focused_ = true;
  if (UiSystem* ui = UiSystem::Find())
    ui->SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_)
    return;
  // Cleared before the event, so a handler that calls this method again does not raise onEndEdit
  // twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == 0 && isActiveAndEnabled())
    ActivateInputField();
}

void InputField::Update() {
  if (!focused_)
    return;
  UiSystem* ui = UiSystem::Find();
  // Selecting another object or losing interactability ends the edit, and this frame's input is
  // not applied.
  if ((ui && ui->currentSelected() != &gameObject()) || !IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const Input& in = Input::Get();
  if (!in.textInput().empty())
    SetText(text_ + in.textInput());
  if (in.GetKeyDown(KeyCode::Backspace) && !text_.empty())
    SetText(DropLastCodePoint(text_));
  // Handled last, so that text typed in the same frame is part of what onEndEdit receives.
  if (in.GetKeyDown(KeyCode::Return))
    DeactivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace engine
