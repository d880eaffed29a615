/*
 * Holds a string with its style and turns it into one text draw command. The setters mark the
 * layout dirty, since a change can alter the preferred size. Measuring goes through the current UI
 * system's measurer, or the font-free estimate when there is no UI system.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {
const ITextMeasurer& Measurer() {
  if (UiSystem* ui = UiSystem::Find())
    return ui->textMeasurer();
  return EstimateTextMeasurer::Instance();
}
}  // namespace

Text::Text() {
  SetColor({0.196f, 0.196f, 0.196f, 1.0f});
}

void Text::SetText(std::string text) {
  if (text == text_)
    return;
  text_ = std::move(text);
  MarkLayoutDirty();
}

void Text::SetFontSize(float size) {
  fontSize_ = size;
  MarkLayoutDirty();
}

void Text::SetBold(bool bold) {
  bold_ = bold;
  MarkLayoutDirty();
}

void Text::SetWrap(bool wrap) {
  wrap_ = wrap;
  MarkLayoutDirty();
}

float Text::preferredWidth() const {
  return Measurer().Measure(text_, fontSize_, bold_, richText, 0.0f).x;
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  // Width 0 means no wrapping, which also covers a text without a RectTransform.
  float wrapWidth = wrap_ && rt ? rt->rect().width : 0.0f;
  return Measurer().Measure(text_, fontSize_, bold_, richText, wrapWidth).y;
}

void Text::AppendTo(UiDrawList& list, const ScreenBox& box, float groupAlpha) const {
  if (text_.empty())
    return;
  UiDrawCommand command;
  command.kind = UiDrawCommand::Kind::Text;
  UiText& out = command.text;
  out.rect = box.rect;
  out.text = text_;
  // box.rect is in screen pixels, so the font size is scaled to match it.
  out.fontSize = fontSize_ * box.scale;
  out.color = DrawColor(groupAlpha);
  out.alignment = alignment;
  out.bold = bold_;
  out.wrap = wrap_;
  out.richText = richText;
  list.push_back(std::move(command));
}

}  // namespace engine
