// Text measuring without a font: widths estimated from the font size, rich-text tags stripped.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/DrawList.h"

namespace engine {

// The text without its <color=..>, </color>, <b>, </b>, <size=..> and </size> tags.
std::string StripRichTextTags(std::string_view text);

// Latin letters 0.55 × the font size wide, East Asian ones a full em; lines 1.2 em high.
class EstimateTextMeasurer : public ITextMeasurer {
 public:
  static constexpr float kNarrowAdvance = 0.55f;
  static constexpr float kWideAdvance = 1.0f;
  static constexpr float kLineHeight = 1.2f;

  Vector2 Measure(const std::string& text, float fontSize, bool bold, bool richText,
                  float wrapWidth) const override;

  static const EstimateTextMeasurer& Instance();
};

}  // namespace engine
