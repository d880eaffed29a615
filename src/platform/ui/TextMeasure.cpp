/*
 * Estimates the size of a text from its characters alone. Tags are stripped, the rest is split at
 * newlines, and each paragraph is wrapped greedily by adding up a narrow or wide advance per code
 * point. The widest line gives the width and the number of lines gives the height. The estimator
 * keeps no state, so one shared instance is enough.
 */
#include "platform/ui/TextMeasure.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine {

namespace {

// Takes what stands between the angle brackets. Case matters, and any value is accepted after
// color= and size=.
bool IsRichTextTag(std::string_view tag) {
  constexpr std::array<std::string_view, 6> kExact = {"b", "/b", "/color", "/size", "i", "/i"};
  constexpr std::array<std::string_view, 2> kValued = {"color=", "size="};
  if (std::find(kExact.begin(), kExact.end(), tag) != kExact.end())
    return true;
  return std::any_of(kValued.begin(), kValued.end(),
                     [tag](std::string_view prefix) { return tag.starts_with(prefix); });
}

// Decodes one UTF-8 sequence at `i` and moves past it; malformed bytes count as one letter.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow: 0xE3 gives 2, and the mask 0x3F >> 2 = 0x0F keeps
  // its low four bits.
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  std::uint32_t cp = extra == 0 ? byte : byte & (0x3Fu >> extra);
  ++i;
  // The size check keeps a sequence cut off at the end of the text from being read past it.
  for (int k = 0; k < extra && i < s.size(); ++k, ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
  return cp;
}

bool IsWide(std::uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFF60) || cp >= 0x1F300;
}

// Greedy wrapping of one paragraph; breaks after the last space when there is one.
struct ParagraphSize {
  float width = 0.0f;
  int lines = 1;
};

ParagraphSize MeasureParagraph(std::string_view paragraph, float em, float wrapWidth) {
  ParagraphSize out;
  float line = 0.0f;
  float beforeSpace = -1.0f;  // line width before the last space
  float throughSpace = 0.0f;  // line width up to and including it
  for (std::size_t i = 0; i < paragraph.size();) {
    std::uint32_t cp = NextCodePoint(paragraph, i);
    float advance = em * (IsWide(cp) ? EstimateTextMeasurer::kWideAdvance
                                     : EstimateTextMeasurer::kNarrowAdvance);
    // The line > 0 test gives each line at least one letter, even one wider than the wrap width.
    if (wrapWidth > 0.0f && line > 0.0f && line + advance > wrapWidth) {
      bool atSpace = beforeSpace >= 0.0f;
      out.width = std::max(out.width, atSpace ? beforeSpace : line);
      // What followed the last space moves to the new line. With em 10 and wrap width 30, "ab cde"
      // reaches 27.5 before the e; the first line closes at 11 and the second starts at 27.5 -
      // 16.5 = 11, ending at 16.5.
      line = atSpace ? line - throughSpace : 0.0f;
      beforeSpace = -1.0f;
      ++out.lines;
    }
    line += advance;
    if (cp == ' ') {
      beforeSpace = line - advance;
      throughSpace = line;
    }
  }
  out.width = std::max(out.width, line);
  return out;
}

}  // namespace

std::string StripRichTextTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      std::size_t close = text.find('>', i);
      // An unknown tag or a '<' without its '>' stays in the text and is measured as letters.
      if (close != std::string_view::npos && IsRichTextTag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

Vector2 EstimateTextMeasurer::Measure(const std::string& text, float fontSize, bool bold,
                                      bool richText, float wrapWidth) const {
  if (text.empty())
    return {};
  std::string plain = richText ? StripRichTextTags(text) : text;
  // Bold widens the letters by 5% but leaves the line height alone.
  float em = fontSize * (bold ? 1.05f : 1.0f);
  float width = 0.0f;
  int lines = 0;
  std::string_view rest = plain;
  // The part after a final newline counts as a line, so "a\n" is two lines high.
  while (true) {
    std::size_t newline = rest.find('\n');
    ParagraphSize p = MeasureParagraph(rest.substr(0, newline), em, wrapWidth);
    width = std::max(width, p.width);
    lines += p.lines;
    if (newline == std::string_view::npos)
      break;
    rest.remove_prefix(newline + 1);
  }
  return {width, static_cast<float>(lines) * fontSize * kLineHeight};
}

const EstimateTextMeasurer& EstimateTextMeasurer::Instance() {
  static const EstimateTextMeasurer measurer;
  return measurer;
}

}  // namespace engine
