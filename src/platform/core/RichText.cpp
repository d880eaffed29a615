/*
 * Turns tagged text into styled runs, then breaks runs into measured lines. For the first step
 * Tokenize cuts the text, MatchTags decides which tags take effect, and StyleStack supplies the
 * style of the text between them. For the second, Units splits the runs into characters with
 * widths and break permissions, and LineBuilder gathers these into lines and adds up the block's
 * size. Tokens and units are views, so the text or runs they came from must stay alive and
 * unchanged while they are in use.
 */
#include "platform/core/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// ---- tags ----

enum class TagKind { Color, Bold, Size };
// MatchTags sizes an array with this and indexes it by TagKind, so it must grow along with the
// enum.
constexpr std::size_t kTagKinds = 3;

struct Token {
  enum class Type { Text, Open, Close };
  Type type = Type::Text;
  TagKind tag = TagKind::Bold;
  std::string_view raw;  // as written, shown when the tag has no partner
  Color color;
  float size = 0.0f;
  bool matched = false;
};

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

Color FromRgba(std::uint32_t rgba) {
  auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xffu) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

std::string_view Unquoted(std::string_view value) {
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8)
    return std::nullopt;
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  // from_chars stops quietly at the first character it cannot use, so "12345g" is caught only by
  // comparing the end. Six digits then get full alpha in the low byte: ff8000 becomes ff8000ff.
  if (error != std::errc() || end != hex.data() + hex.size())
    return std::nullopt;
  return FromRgba(hex.size() == 6 ? value << 8 | 0xffu : value);
}

std::optional<float> ParseSize(std::string_view value) {
  value = Unquoted(value);
  float size = 0.0f;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // from_chars also accepts "inf" and "nan", hence the finite test. Trailing text as in "12px"
  // fails the end test, and the tag is then shown as written.
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(size) ||
      size <= 0.0f)
    return std::nullopt;
  return size;
}

// The tag between '<' and '>', or nothing when it is not one we know.
std::optional<Token> ParseTag(std::string_view inner, std::string_view raw) {
  Token token;
  token.raw = raw;
  token.type = Token::Type::Open;
  if (inner.starts_with('/')) {
    token.type = Token::Type::Close;
    inner.remove_prefix(1);
    if (inner == "b")
      token.tag = TagKind::Bold;
    else if (inner == "color")
      token.tag = TagKind::Color;
    else if (inner == "size")
      token.tag = TagKind::Size;
    else
      return std::nullopt;
    return token;
  }
  if (inner == "b") {
    token.tag = TagKind::Bold;
    return token;
  }
  if (inner.starts_with("color=")) {
    auto color = ParseRichTextColor(inner.substr(6));
    if (!color)
      return std::nullopt;
    token.tag = TagKind::Color;
    token.color = *color;
    return token;
  }
  if (inner.starts_with("size=")) {
    auto size = ParseSize(inner.substr(5));
    if (!size)
      return std::nullopt;
    token.tag = TagKind::Size;
    token.size = *size;
    return token;
  }
  return std::nullopt;
}

// Cuts the text into literal pieces and recognised tags without losing a character: "a<b>x" gives
// "a", an opening tag and "x". Neighbouring literals may stay separate here, since ParseRichText
// joins them.
std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  auto literal = [&tokens](std::string_view piece) {
    if (piece.empty())
      return;
    Token token;
    token.raw = piece;
    tokens.push_back(token);
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find('<', pos);
    if (open == std::string_view::npos)
      break;
    std::size_t close = text.find('>', open + 1);
    std::size_t nextOpen = text.find('<', open + 1);
    if (close == std::string_view::npos)
      break;
    if (nextOpen < close) {  // "a < b <b>": the first '<' is plain text
      literal(text.substr(pos, nextOpen - pos));
      pos = nextOpen;
      continue;
    }
    literal(text.substr(pos, open - pos));
    std::string_view raw = text.substr(open, close + 1 - open);
    if (auto tag = ParseTag(raw.substr(1, raw.size() - 2), raw))
      tokens.push_back(*tag);
    else
      literal(raw);
    pos = close + 1;
  }
  literal(text.substr(pos));
  return tokens;
}

// Pairs each closing tag with the latest unpaired opening tag of its kind.
void MatchTags(std::vector<Token>& tokens) {
  // One stack per kind lets tags of different kinds overlap: in "<b><color=red>x</b></color>" both
  // pairs match. In "<b><b>x</b>" only the inner opening tag finds a partner. The stacks point
  // into `tokens`, which must not grow meanwhile.
  std::array<std::vector<Token*>, kTagKinds> open;
  for (Token& token : tokens) {
    auto& stack = open[static_cast<std::size_t>(token.tag)];
    if (token.type == Token::Type::Open) {
      stack.push_back(&token);
    } else if (token.type == Token::Type::Close && !stack.empty()) {
      stack.back()->matched = true;
      token.matched = true;
      stack.pop_back();
    }
  }
}

// Tracks the style in force as tags open and close. It must be fed matched tokens only: a closing
// tag pops without checking, so an unpaired one would pop an empty stack. Bold is a count, so
// nested bold lasts until its outermost tag closes.
class StyleStack {
 public:
  explicit StyleStack(const TextStyle& base) : base_(base) {}

  void Apply(const Token& token) {
    switch (token.tag) {
      case TagKind::Color:
        Change(colors_, token, token.color);
        break;
      case TagKind::Size:
        Change(sizes_, token, token.size);
        break;
      case TagKind::Bold:
        bold_ += token.type == Token::Type::Open ? 1 : -1;
        break;
    }
  }

  TextStyle current() const {
    TextStyle style = base_;
    if (!colors_.empty())
      style.color = colors_.back();
    if (!sizes_.empty())
      style.size = sizes_.back();
    style.bold = base_.bold || bold_ > 0;
    return style;
  }

 private:
  template <class T>
  static void Change(std::vector<T>& stack, const Token& token, T value) {
    if (token.type == Token::Type::Open)
      stack.push_back(value);
    else
      stack.pop_back();
  }

  TextStyle base_;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  int bold_ = 0;
};

// ---- layout ----

struct CodePoint {
  char32_t value;
  std::size_t length;
};

// One UTF-8 sequence; a stray byte counts as one character of its own.
CodePoint Decode(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  unsigned char lead = byte(0);
  std::size_t length = 1;
  if ((lead >> 5) == 0x6)
    length = 2;
  else if ((lead >> 4) == 0xe)
    length = 3;
  else if ((lead >> 3) == 0x1e)
    length = 4;
  if (at + length > text.size())
    return {lead, 1};
  // The mask strips the length marker from the lead byte, and each following byte adds six bits.
  // For e3 81 82 the length is 3, so 0xe3 & 0x0f gives 3, then 0xc1, then 0x3042.
  char32_t value = length == 1 ? lead : lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80)
      return {lead, 1};
    value = value << 6 | (byte(i) & 0x3f);
  }
  return {value, length};
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0x9fff) ||
         (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xff00 && c <= 0xffef) || c >= 0x20000;
}

bool In(std::u32string_view set, char32_t c) {
  return set.find(c) != std::u32string_view::npos;
}

// Closing marks that never start a line, opening marks that never end one.
bool NoBreakBefore(char32_t c) {
  return In(U"、。，．・：；？！ー」』）】〉》…ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ)]},.!?;:",
            c);
}
bool NoBreakAfter(char32_t c) {
  return In(U"「『（【〈《([{", c);
}

// The ideographic space U+3000 is not included. It falls in an IsWide range and counts as ink, so
// it is not trimmed from line ends.
bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

struct Unit {
  std::string_view text;
  std::size_t run = 0;
  bool space = false;
  bool newline = false;
  bool breakBefore = false;  // a wrap may go just before this character
  float advance = 0.0f;
};

// The prohibitions win over the permissions: no break comes before a full stop even when a space
// precedes it. Breaks go after a space, not before it, which leaves the space at the end of the
// old line.
bool BreakAllowed(char32_t previous, char32_t current) {
  if (IsSpace(current) || NoBreakBefore(current) || NoBreakAfter(previous))
    return false;
  return IsSpace(previous) || IsWide(previous) || IsWide(current);
}

std::vector<Unit> Units(const std::vector<StyledRun>& runs, const IFontMetrics& metrics) {
  std::vector<Unit> units;
  // Starting from '\n' denies a break before the very first character. The value carries over from
  // run to run, so a style change inside a word does not open a wrap point.
  char32_t previous = '\n';
  for (std::size_t r = 0; r < runs.size(); ++r) {
    std::string_view text = runs[r].text;
    for (std::size_t at = 0; at < text.size();) {
      CodePoint cp = Decode(text, at);
      Unit unit{text.substr(at, cp.length), r};
      unit.newline = cp.value == '\n';
      unit.space = IsSpace(cp.value);
      unit.breakBefore = previous != '\n' && BreakAllowed(previous, cp.value);
      if (!unit.newline)
        unit.advance = metrics.Width(unit.text, runs[r].style);
      units.push_back(unit);
      previous = cp.value;
      at += cp.length;
    }
  }
  return units;
}

class LineBuilder {
 public:
  LineBuilder(const std::vector<StyledRun>& runs, const IFontMetrics& metrics,
              const TextStyle& base)
      : runs_(runs), metrics_(metrics), base_(base) {}

  // With advances of 10 and a wrap width of 45, "ab cde" overflows at 'd' (40 + 10). 'd' has no
  // break before it, so LastBreak picks 'c', the line ends as "ab", and 'c' moves down to be
  // joined by 'd' and 'e'. Spaces may overhang without wrapping. HasInk lets a character wider
  // than the limit stand on a line instead of wrapping forever onto empty ones.
  void Add(const Unit& unit, float wrapWidth) {
    if (unit.newline) {
      EndLine();
      return;
    }
    if (wrapWidth > 0.0f && !unit.space && width_ + unit.advance > wrapWidth && HasInk())
      Wrap(unit.breakBefore ? line_.size() : LastBreak());
    if (line_.empty() && unit.space && wrapped_)
      return;
    line_.push_back(unit);
    width_ += unit.advance;
  }

  TextBlock Finish() {
    EndLine();
    return std::move(block_);
  }

 private:
  void EndLine() {
    block_.lines.push_back(BuildLine());
    line_.clear();
    width_ = 0.0f;
    wrapped_ = false;
  }

  bool HasInk() const {
    return std::any_of(line_.begin(), line_.end(), [](const Unit& u) { return !u.space; });
  }

  // The last wrap point after some ink; the end of the line (a break mid-word) when none.
  std::size_t LastBreak() const {
    // The search stops at index 1, since a break at 0 would carry the whole line down and leave an
    // empty one behind.
    for (std::size_t i = line_.size(); i-- > 1;)
      if (line_[i].breakBefore)
        return i;
    return line_.size();
  }

  void Wrap(std::size_t at) {
    // The tail is copied first because resize discards it. EndLine then resets the width and the
    // wrap flag, so both are set up again for the new line afterwards.
    std::vector<Unit> carried(line_.begin() + static_cast<std::ptrdiff_t>(at), line_.end());
    line_.resize(at);
    EndLine();
    wrapped_ = true;
    auto firstInk =
        std::find_if(carried.begin(), carried.end(), [](const Unit& u) { return !u.space; });
    for (auto it = firstInk; it != carried.end(); ++it) {
      line_.push_back(*it);
      width_ += it->advance;
    }
  }

  TextLine BuildLine() {
    // Trailing spaces go at every line end, not just at wraps, so they add nothing to the measured
    // width.
    while (!line_.empty() && line_.back().space)
      line_.pop_back();
    TextLine line;
    for (const Unit& unit : line_) {
      const TextStyle& style = runs_[unit.run].style;
      if (line.pieces.empty() || !(line.pieces.back().style == style))
        line.pieces.push_back({"", style});
      line.pieces.back().text.append(unit.text);
    }
    float x = 0.0f;
    // A line with no pieces, such as a blank one, has no style of its own and takes its height
    // from the base style, even between lines of larger text.
    line.ascent = line.pieces.empty() ? metrics_.Ascent(base_) : 0.0f;
    line.height = line.pieces.empty() ? metrics_.LineHeight(base_) : 0.0f;
    for (TextPiece& piece : line.pieces) {
      piece.x = x;
      // The joined text is measured afresh, because the single-character advances used for
      // wrapping need not add up to its width.
      piece.width = metrics_.Width(piece.text, piece.style);
      x += piece.width;
      line.ascent = std::max(line.ascent, metrics_.Ascent(piece.style));
      line.height = std::max(line.height, metrics_.LineHeight(piece.style));
    }
    line.width = x;
    // The top is taken before this line's height is added: heights of 20 and 30 give tops of 0 and
    // 20 and a block height of 50.
    line.top = block_.size.y;
    block_.size.x = std::max(block_.size.x, line.width);
    block_.size.y += line.height;
    return line;
  }

  const std::vector<StyledRun>& runs_;
  const IFontMetrics& metrics_;
  TextStyle base_;
  TextBlock block_;
  std::vector<Unit> line_;
  float width_ = 0.0f;
  bool wrapped_ = false;  // the line began at a wrap: leading spaces are dropped
};

}  // namespace

std::optional<Color> ParseRichTextColor(std::string_view value) {
  value = Unquoted(value);
  if (value.starts_with('#'))
    return ParseHexColor(value.substr(1));
  for (const NamedColor& named : kNamedColors)
    if (named.name == value)
      return FromRgba(named.rgb << 8 | 0xffu);
  return std::nullopt;
}

// All tags are matched before any run is built, since whether an opening tag takes effect depends
// on text further on. Pieces with equal styles are joined, so "x<b></b>y" gives the single run
// "xy". Empty text gives no runs.
std::vector<StyledRun> ParseRichText(std::string_view text, const TextStyle& base) {
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);
  std::vector<StyledRun> runs;
  StyleStack styles(base);
  for (const Token& token : tokens) {
    if (token.matched) {
      styles.Apply(token);
      continue;
    }
    TextStyle style = styles.current();
    if (runs.empty() || !(runs.back().style == style))
      runs.push_back({"", style});
    runs.back().text.append(token.raw);
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  for (const StyledRun& run : ParseRichText(text, {}))
    plain += run.text;
  return plain;
}

TextBlock LayoutText(const std::vector<StyledRun>& runs, float wrapWidth,
                     const IFontMetrics& metrics, const TextStyle& base) {
  LineBuilder builder(runs, metrics, base);
  for (const Unit& unit : Units(runs, metrics))
    builder.Add(unit, wrapWidth);
  // Finish ends the line in progress even when it is empty, so "a\n" yields two lines and no runs
  // at all yield one.
  return builder.Finish();
}

}  // namespace engine
