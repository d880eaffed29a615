// A run of UTF-8 text in its rect, with the <color=..>, <b> and <size=..> tags when richText.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool bold() const { return bold_; }
  void SetBold(bool bold);
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap);

  // Size of the text on one line per paragraph, and its height wrapped at the rect's width,
  // through the UI system's text measurer (an estimate without a window).
  float preferredWidth() const;
  float preferredHeight() const;

  void AppendTo(UiDrawList& list, const ScreenBox& box, float groupAlpha) const override;

 private:
  std::string text_;
  float fontSize_ = 24.0f;
  bool bold_ = false;
  bool wrap_ = true;
};

}  // namespace engine
