// A one-line text entry: a click focuses it, typed text is appended (up to characterLimit
// letters), Backspace removes the last letter, Return or a press elsewhere ends the edit.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  const std::string& text() const { return text_; }
  // Cut to characterLimit letters; a change raises onValueChanged.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // Letters (code points), 0 for no limit; below 0 throws std::invalid_argument naming it.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  Text* textComponent = nullptr;  // shows the text
  Text* placeholder = nullptr;    // shown while the text is empty
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void Start() override { UpdateLabel(); }
  void Update() override;
  void OnDisable() override;

 private:
  bool Assign(std::string text);  // true when the text changed
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
};

// The first `count` code points of `utf8` (all of it when shorter).
std::string FirstCodePoints(const std::string& utf8, std::size_t count);
std::size_t CountCodePoints(const std::string& utf8);
// `utf8` without its last code point.
std::string DropLastCodePoint(const std::string& utf8);

}  // namespace engine
