// Text layout with the real font: what the UI measures is what the renderer draws.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/RichText.h"
#include "platform/sdl/LruCache.h"
#include "platform/ui/DrawList.h"

namespace engine::sdl {

class Fonts;

// Lines of `text` in `base` style (its tags applied when `richText`), wrapped at `wrapWidth`
// when positive.
TextBlock LayoutUiText(const Fonts& fonts, std::string_view text, const TextStyle& base,
                       bool richText, float wrapWidth);

class TextMeasurer : public ITextMeasurer {
 public:
  explicit TextMeasurer(const Fonts& fonts) : fonts_(fonts) {}

  Vector2 Measure(const std::string& text, float fontSize, bool bold, bool richText,
                  float wrapWidth) const override;

 private:
  const Fonts& fonts_;
  mutable LruCache<Vector2> sizes_{4096};
};

}  // namespace engine::sdl
