// Fills the Text on its object from a key of the scene's text tables when created. The scene's
// LocalizationCtl must exist before it.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Text;
}

class TextTransGUI : public engine::Component {
 public:
  explicit TextTransGUI(std::string key = {}) : key(std::move(key)) {}

  // Set in the layout; empty: the text is left as it is.
  std::string key;

  void SetTextByKey(const std::string& newKey);

  // Throws std::logic_error "text component must be added" without a Text on the object.
  void Awake() override;

 private:
  engine::Text& RequireText();

  engine::Text* text_ = nullptr;
};
