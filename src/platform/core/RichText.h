// Rich text: the <color>, <b> and <size> tags turned into styled runs, and the line layout of
// those runs (word wrap, line breaks) that both the text drawing and the text measuring use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct TextStyle {
  Color color;
  float size = 24.0f;  // pixels
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

struct StyledRun {
  std::string text;
  TextStyle style;
  bool operator==(const StyledRun&) const = default;
};

// Splits `text` into runs styled by its tags, starting from `base`. Tags: <color=#rrggbb>,
// <color=#rrggbbaa>, <color=name> or <color="name">, <b>, <size=N>, each closed by </color>,
// </b>, </size> and nestable. A tag that is unknown, malformed or never matched by its closing
// tag (or a closing tag without an opening one) stays in the text as it was written.
std::vector<StyledRun> ParseRichText(std::string_view text, const TextStyle& base);

// The text as shown, without the tags that take effect.
std::string StripRichText(std::string_view text);

// "#rrggbb", "#rrggbbaa" or a colour name ("red", "white", ...; quoted or not).
std::optional<Color> ParseRichTextColor(std::string_view value);

// Font measurements the layout needs, in pixels.
class IFontMetrics {
 public:
  virtual ~IFontMetrics() = default;
  virtual float Width(std::string_view utf8, const TextStyle& style) const = 0;
  virtual float Ascent(const TextStyle& style) const = 0;
  virtual float LineHeight(const TextStyle& style) const = 0;
};

// A run of one style on one line, `x` pixels from the line's start.
struct TextPiece {
  std::string text;
  TextStyle style;
  float x = 0.0f;
  float width = 0.0f;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float top = 0.0f;  // from the top of the block
  float width = 0.0f;
  float ascent = 0.0f;
  float height = 0.0f;
};

struct TextBlock {
  std::vector<TextLine> lines;
  Vector2 size;
};

// Lays the runs out in lines: breaks at '\n', and when `wrapWidth` is positive wraps at spaces
// and between Japanese characters (a word longer than a line is broken where it overflows).
// Spaces at a wrap are dropped. An empty text is one empty line of the base style.
TextBlock LayoutText(const std::vector<StyledRun>& runs, float wrapWidth,
                     const IFontMetrics& metrics, const TextStyle& base);

}  // namespace engine
