/*
 * Lays text out as styled runs and remembers the sizes measured, so asking again for the same text
 * skips the layout while its entry is cached.
 */
#include "platform/sdl/TextMeasurer.h"

#include <fmt/format.h>

#include "platform/sdl/Fonts.h"

namespace engine::sdl {

TextBlock LayoutUiText(const Fonts& fonts, std::string_view text, const TextStyle& base,
                       bool richText, float wrapWidth) {
  std::vector<StyledRun> runs =
      richText ? ParseRichText(text, base) : std::vector<StyledRun>{{std::string(text), base}};
  return LayoutText(runs, wrapWidth, fonts, base);
}

Vector2 TextMeasurer::Measure(const std::string& text, float fontSize, bool bold, bool richText,
                              float wrapWidth) const {
  // The separators keep neighbouring fields from running together. Colour is left out because
  // measuring uses a default one.
  std::string key = fmt::format("{}\x1f{}\x1f{:d}{:d}\x1f{}", text, Fonts::PixelSize(fontSize),
                                bold, richText, wrapWidth);
  if (const Vector2* size = sizes_.Find(key))
    return *size;
  TextStyle base{Color{}, fontSize, bold};
  return sizes_.Put(key, LayoutUiText(fonts_, text, base, richText, wrapWidth).size);
}

}  // namespace engine::sdl
