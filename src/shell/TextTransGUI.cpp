/*
 * Looks up a key through Msg and puts the result on the object's Text. RequireText finds the Text
 * on first use and keeps it, so SetTextByKey does not depend on Awake having run.
 */
#include "shell/TextTransGUI.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/Msg.h"

void TextTransGUI::Awake() {
  RequireText();
  if (!key.empty())
    SetTextByKey(key);
}

void TextTransGUI::SetTextByKey(const std::string& newKey) {
  key = newKey;
  RequireText().SetText(Msg::Get(key));
}

engine::Text& TextTransGUI::RequireText() {
  if (!text_)
    text_ = GetComponent<engine::Text>();
  if (!text_)
    throw std::logic_error("text component must be added");
  return *text_;
}
