/*
 * Turns tagged text into styled runs, lays those runs out into lines, and checks both stages
 * against hand-computed results. Parsing cases compare runs through a printable description.
 * Layout cases go through Layout, which parses with the base style and measures with made-up font
 * metrics, so widths and heights are round numbers that do not depend on a real font. Helpers
 * reduce a block to the text of its lines where only the wrapping matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RichText.h"

using namespace engine;

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
// Size 20 makes the arithmetic easy with the metrics below: 10 px for a Latin character, 20 px for
// a Japanese one, 15 px ascent and 25 px line height.
constexpr TextStyle kBase{kWhite, 20.0f, false};

// The defaults repeat the size and weight of kBase, so a case spells out just what its tags
// change.
TextStyle With(Color color, float size = 20.0f, bool bold = false) {
  return {color, size, bold};
}

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<StyledRun> runs;
};

// Comparing strings makes a failed case show text and style at once. std::to_string prints six
// decimals, so colour or size differences below that do not count.
std::string Describe(const std::vector<StyledRun>& runs) {
  std::string out;
  for (const StyledRun& run : runs)
    out += "[" + run.text + " size " + std::to_string(run.style.size) +
           (run.style.bold ? " bold" : "") + " rgba " + std::to_string(run.style.color.r) + "," +
           std::to_string(run.style.color.g) + "," + std::to_string(run.style.color.b) + "," +
           std::to_string(run.style.color.a) + "]";
  return out;
}

// Every character is half the size wide, Japanese ones the full size.
struct FixedMetrics : IFontMetrics {
  float Width(std::string_view utf8, const TextStyle& style) const override {
    float width = 0.0f;
    // The byte must be unsigned: where char is signed, bytes from 0x80 up would be negative and
    // pass the ASCII test. UTF-8 continuation bytes, which have the form 10xxxxxx, add nothing, so
    // a three-byte character is counted once, at its lead byte.
    for (unsigned char c : utf8)
      if (c < 0x80)
        width += style.size / 2.0f;
      else if ((c & 0xc0) != 0x80)
        width += style.size;
    return width;
  }
  float Ascent(const TextStyle& style) const override { return style.size * 0.75f; }
  float LineHeight(const TextStyle& style) const override { return style.size * 1.25f; }
};

// Joins the pieces of each line, so a change of style inside a line is not visible in the result.
std::vector<std::string> LineTexts(const TextBlock& block) {
  std::vector<std::string> lines;
  for (const TextLine& line : block.lines) {
    std::string text;
    for (const TextPiece& piece : line.pieces)
      text += piece.text;
    lines.push_back(text);
  }
  return lines;
}

// A wrapWidth of 0 turns wrapping off. The base style goes to the layout as well as the parser,
// because an empty line has no run from which to take its height.
TextBlock Layout(const std::string& text, float wrapWidth) {
  return LayoutText(ParseRichText(text, kBase), wrapWidth, FixedMetrics{}, kBase);
}

}  // namespace

TEST(RichText, TagsBecomeStyledRunsAndAnythingElseStaysLiteral) {
  // A tag takes effect when its name and value are understood and it is closed; otherwise its
  // characters stay in the text, including the closing tag of a rejected opening one. Neighbouring
  // runs that end up with the same style are merged, which is why the doubled red gives one run
  // "ab". The alpha digits 80 are hexadecimal for 128, hence 128/255.
  const ParseCase cases[] = {
      {"plain", "hello", {{"hello", kBase}}},
      {"hex colour", "<color=#ff0000>red</color> plain", {{"red", With(kRed)}, {" plain", kBase}}},
      {"hex with alpha",
       "<color=#ffff0080>y</color>",
       {{"y", With({1.0f, 1.0f, 0.0f, 128 / 255.0f})}}},
      {"quoted name", "a<color=\"red\">b</color>", {{"a", kBase}, {"b", With(kRed)}}},
      {"bare name", "<color=yellow>b</color>", {{"b", With(kYellow)}}},
      {"bold and size",
       "<b>B</b><size=40>S</size>",
       {{"B", With(kWhite, 20.0f, true)}, {"S", With(kWhite, 40.0f)}}},
      {"nested",
       "<b><color=yellow>A<size=30>B</size></color>C</b>",
       {{"A", With(kYellow, 20.0f, true)},
        {"B", With(kYellow, 30.0f, true)},
        {"C", With(kWhite, 20.0f, true)}}},
      {"same colour twice", "<color=red>a<color=red>b</color></color>", {{"ab", With(kRed)}}},
      {"unknown tag", "<i>x</i>", {{"<i>x</i>", kBase}}},
      {"short hex", "<color=#12>x</color>", {{"<color=#12>x</color>", kBase}}},
      {"unknown colour", "<color=mauvish>x</color>", {{"<color=mauvish>x</color>", kBase}}},
      {"bad size",
       "<size=abc>x</size><size=-3>y</size>",
       {{"<size=abc>x</size><size=-3>y</size>", kBase}}},
      {"never closed", "<b>x", {{"<b>x", kBase}}},
      {"stray close", "x</b><b>y</b>", {{"x</b>", kBase}, {"y", With(kWhite, 20.0f, true)}}},
      {"lone angle brackets",
       "a < b <b>c</b> >",
       {{"a < b ", kBase}, {"c", With(kWhite, 20.0f, true)}, {" >", kBase}}},
      {"unterminated", "x <color=red", {{"x <color=red", kBase}}},
      {"japanese", "<color=red>勝利</color>！", {{"勝利", With(kRed)}, {"！", kBase}}},
  };
  for (const ParseCase& c : cases)
    EXPECT_EQ(Describe(ParseRichText(c.text, kBase)), Describe(c.runs)) << c.name;
}

TEST(RichText, ColourValuesAndStrippedText) {
  // Hex pairs map to 0 to 255 and are divided by 255: 63 is 99 and 47 is 71. Without an alpha pair
  // the colour is opaque.
  EXPECT_EQ(ParseRichTextColor("#ff6347"), (Color{1.0f, 99 / 255.0f, 71 / 255.0f, 1.0f}));
  EXPECT_EQ(ParseRichTextColor("\"green\""), (Color{0.0f, 128 / 255.0f, 0.0f, 1.0f}));
  // Refused are empty values, a digit that is not hexadecimal, five digits, an unbalanced quote,
  // and a name in the wrong case, since names are matched in lower case.
  for (const char* bad : {"", "#", "#ff63zz", "#ff634", "\"red", "Red"})
    EXPECT_EQ(ParseRichTextColor(bad), std::nullopt) << bad;

  EXPECT_EQ(StripRichText("12 / <color=\"red\">3</color>"), "12 / 3");
  EXPECT_EQ(StripRichText("<b><size=45>Help</size></b>"), "Help");
  EXPECT_EQ(StripRichText("<color=#ff6347>A</color> VS <color=#87cefa>B</color>"), "A VS B");
  // Stripping follows the parser's idea of a tag, so the unknown and the unclosed one both remain.
  EXPECT_EQ(StripRichText("<i>kept</i> <b>open"), "<i>kept</i> <b>open");
}

TEST(RichText, WrapsAtSpacesAndBetweenJapaneseCharacters) {
  // 10 px per Latin character, 20 px per Japanese one.
  EXPECT_EQ(LineTexts(Layout("the quick brown fox", 100.0f)),
            (std::vector<std::string>{"the quick", "brown fox"}));
  EXPECT_EQ(LineTexts(Layout("the quick brown fox", 0.0f)),
            (std::vector<std::string>{"the quick brown fox"}));
  // Five characters of 20 px fill the 100 px exactly, so a line as wide as the limit still fits
  // and the sixth character starts the next one.
  EXPECT_EQ(LineTexts(Layout("あいうえおかきくけこ", 100.0f)),
            (std::vector<std::string>{"あいうえお", "かきくけこ"}));
  // A closing mark does not start a line: the character before it moves down with it.
  EXPECT_EQ(LineTexts(Layout("あいうえお。かき", 100.0f)),
            (std::vector<std::string>{"あいうえ", "お。かき"}));
  // The Latin part is 13 characters or 130 px, and three Japanese ones bring it to 190. A fourth
  // would make 210, so the break falls between Japanese characters and not back at the space.
  EXPECT_EQ(LineTexts(Layout("Crystal Siegeサンドボックス", 200.0f)),
            (std::vector<std::string>{"Crystal Siegeサンド", "ボックス"}));
  // A word longer than the line breaks where it overflows.
  EXPECT_EQ(LineTexts(Layout("abcdefghijkl", 50.0f)),
            (std::vector<std::string>{"abcde", "fghij", "kl"}));
  // A word split by tags is still one word.
  EXPECT_EQ(LineTexts(Layout("aaaa b<b>cc</b>dd", 80.0f)),
            (std::vector<std::string>{"aaaa", "bccdd"}));
}

TEST(RichText, LineBreaksAndMixedSizesShapeTheBlock) {
  TextBlock block = Layout("one\n\n<size=40>Big</size> small", 0.0f);
  // ASSERT stops the test on a mismatch, which keeps the access to lines[2] below within range.
  ASSERT_EQ(LineTexts(block), (std::vector<std::string>{"one", "", "Big small"}));
  const TextLine& mixed = block.lines[2];
  ASSERT_EQ(mixed.pieces.size(), 2u);
  // At size 40 "Big" is three times 20 px. The second piece starts where it ends and adds six
  // characters of 10 px, counting its leading space.
  EXPECT_FLOAT_EQ(mixed.pieces[0].width, 60.0f);
  EXPECT_FLOAT_EQ(mixed.pieces[1].x, 60.0f);
  EXPECT_FLOAT_EQ(mixed.width, 60.0f + 60.0f);
  // The largest style on the line decides: 40 * 0.75 is 30 for the ascent and 40 * 1.25 is 50 for
  // the height.
  EXPECT_FLOAT_EQ(mixed.ascent, 30.0f);
  EXPECT_FLOAT_EQ(mixed.height, 50.0f);
  EXPECT_FLOAT_EQ(block.lines[1].height, 25.0f) << "an empty line keeps the base height";
  // Two base lines of 25 px lie above this one.
  EXPECT_FLOAT_EQ(mixed.top, 50.0f);
  EXPECT_FLOAT_EQ(block.size.x, 120.0f);
  EXPECT_FLOAT_EQ(block.size.y, 25.0f + 25.0f + 50.0f);

  TextBlock wrapped = Layout("ab    cd", 50.0f);
  EXPECT_EQ(LineTexts(wrapped), (std::vector<std::string>{"ab", "cd"}))
      << "spaces at a wrap are dropped";
  // The four spaces are left out of the line's width too, leaving two characters of 10 px.
  EXPECT_FLOAT_EQ(wrapped.lines[0].width, 20.0f);

  // Empty text still produces one line of base height, so a caller finds a line to work with.
  TextBlock empty = Layout("", 100.0f);
  ASSERT_EQ(empty.lines.size(), 1u);
  EXPECT_FLOAT_EQ(empty.size.y, 25.0f);
  EXPECT_FLOAT_EQ(empty.size.x, 0.0f);
}
