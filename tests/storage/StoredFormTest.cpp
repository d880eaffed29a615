// The stored text of records: one line, PascalCase names, quoted integer keys, vectors as
// {"x","y","z"}, singles in their own digits with at least one fractional digit.
#include <gtest/gtest.h>

#include <functional>

#include "storage/entity/ClearDataEntity.h"
#include "storage/entity/CraftEntity.h"
#include "storage/entity/FormationEntity.h"
#include "storage/entity/StageRewardEntity.h"
#include "storage/entity/UnitProductionEntity.h"
#include "storage/json/JsonNumber.h"
#include "storage/json/StoreSerializer.h"

namespace {

// One row of the table test. The record is built and serialized inside a function, so rows of
// different record types fit in one array; `record` only labels a failure.
struct FormCase {
  const char* record;
  std::function<std::string()> write;
  const char* expected;
};

CraftEntity CraftWithOnePiece() {
  CraftEntity craft;
  craft.CraftItems.push_back({1001, {6.84259033f, -2.0f, 0.0f}});
  return craft;
}

// A record with a property of its own converter and a computed one, like the history documents.
struct SampleDoc {
  int Level = 0;
  // Not zero, so a test can tell a kept default from a value that was read.
  int Rank = 500;
  int DoubleRank() const { return Rank * 2; }
};

// Stores a level as "Lv<number>".
struct LevelAsText {
  // A converter is a pair of static functions, Write to JSON and Read back, named as the template
  // argument of Property.
  static JsonValue Write(int level) { return "Lv" + std::to_string(level); }
  static int Read(const JsonValue& json) {
    // As gives null when the JSON holds another type, so a number and a text without the prefix
    // end in the same error.
    const auto* text = json.As<std::string>();
    if (text == nullptr || text->rfind("Lv", 0) != 0)
      ThrowJsonTypeError("Lv and a number", json);
    // Skips the two letters: "Lv7" gives 7.
    return std::stoi(text->substr(2));
  }
};

}  // namespace

// The specialization stands outside the unnamed namespace, next to its primary template's scope,
// and before the first call that serializes a SampleDoc, since it must be declared before it is
// used.
template <>
struct JsonFields<SampleDoc> {
  // The order of the tuple is the order of the names in the text. WrittenProperty takes a method
  // instead of a field, so it has a value to write but nowhere to store one.
  static constexpr auto Properties = std::make_tuple(
      Property<LevelAsText>("Level", &SampleDoc::Level), Property("Rank", &SampleDoc::Rank),
      WrittenProperty("DoubleRank", &SampleDoc::DoubleRank));
};

TEST(StoredForm, PropertiesWithTheirOwnConverterAndComputedOnes) {
  // Level 3 goes through the converter to "Lv3", Rank 20 is written plainly, and DoubleRank is
  // computed as 40.
  EXPECT_EQ(SerializeForStore(SampleDoc{3, 20}), R"({"Level":"Lv3","Rank":20,"DoubleRank":40})");
  // The DoubleRank of 1 is ignored on reading, and the absent Rank keeps its default of 500.
  SampleDoc read = *DeserializeFromStore<SampleDoc>(R"({"Level":"Lv7","DoubleRank":1})");
  EXPECT_EQ(read.Level, 7);
  EXPECT_EQ(read.Rank, 500);
  try {
    // The converter only knows what it expected; the serializer puts the property name "Level: "
    // in front of the message.
    DeserializeFromStore<SampleDoc>(R"({"Level":7})");
    ADD_FAILURE();
  } catch (const JsonTypeError& error) {
    EXPECT_STREQ(error.what(), "Level: expected Lv and a number, got 7");
  }
}

TEST(StoredForm, RecordsAreWrittenExactly) {
  // Whole strings are compared, so a change in name order, spacing or digits fails. Defaults count
  // too: the first row sets no crystals, yet two are written.
  const FormCase cases[] = {
      {"CraftEntity", [] { return SerializeForStore(CraftWithOnePiece()); },
       R"({"CraftItems":[{"Id":1001,"Position":{"x":6.84259033,"y":-2.0,"z":0.0}}],)"
       R"("MiniCrystals":[{"x":4.0,"y":-3.0,"z":0.0},{"x":9.5,"y":-3.0,"z":0.0}]})"},
      {"AllCraftsEntity", [] { return SerializeForStore(AllCraftsEntity{}); },
       R"({"Crafts":[{"CraftItems":[],"MiniCrystals":[{"x":4.0,"y":-3.0,"z":0.0},)"
       R"({"x":9.5,"y":-3.0,"z":0.0}]}]})"},
      {"FormationEntity", [] { return SerializeForStore(FormationEntity{}); },
       R"({"Slots":[{"IdList":[1]}]})"},
      {"UnitProductionDictEntity",
       [] {
         // The map's integer keys become quoted names, while UnitId repeats the same number
         // unquoted in the value.
         return SerializeForStore(UnitProductionDictEntity{{1, {1, 55}}, {11, {11, 3}}});
       },
       R"({"1":{"UnitId":1,"Quantity":55},"11":{"UnitId":11,"Quantity":3}})"},
      {"clear data",
       [] {
         return SerializeForStore(std::map<std::string, ClearDataEntity>{{"2_3", {3}}});
       },
       R"({"2_3":{"Star":3}})"},
      {"StageRewardEntity",
       [] {
         // The second reward is left at its default, and that -1 is written out, not omitted.
         return SerializeForStore(StageRewardEntity{{{"1_1", {100}}, {"1_2", {}}}});
       },
       R"({"Reward":{"1_1":{"Gold":100},"1_2":{"Gold":-1}}})"},
  };
  for (const auto& form : cases)
    EXPECT_EQ(form.write(), form.expected) << form.record;
}

// Guards both the starting numbers and their printing. Singles need up to nine significant digits
// to read back unchanged, as in 5.57407141, but shorter ones stay short, as in -1.25. The
// crystals' heights differ from the -3.0 of a default CraftEntity.
TEST(StoredForm, StartingFortressKeepsItsExactNumbers) {
  EXPECT_EQ(
      SerializeForStore(StartingCraftEntity()),
      R"({"CraftItems":[)"
      R"({"Id":4,"Position":{"x":5.57407141,"y":1.83333337,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":5.57407141,"y":0.203703642,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":6.611108,"y":0.166666508,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":7.703701,"y":0.157407522,"z":0.0}},)"
      R"({"Id":1001,"Position":{"x":6.84259033,"y":0.928332865,"z":0.0}},)"
      R"({"Id":1001,"Position":{"x":6.79629374,"y":1.79666579,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":4.888886,"y":-1.25,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":4.861109,"y":-2.07407427,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":5.805553,"y":-2.07407427,"z":0.0}},)"
      R"({"Id":1001,"Position":{"x":5.888886,"y":-1.31240785,"z":0.0}},)"
      R"({"Id":3,"Position":{"x":4.027775,"y":-1.30555475,"z":0.0}},)"
      R"({"Id":3,"Position":{"x":9.34259,"y":0.8611113,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":8.84259,"y":-1.72222233,"z":0.0}},)"
      R"({"Id":4,"Position":{"x":8.824071,"y":-2.51851845,"z":0.0}},)"
      R"({"Id":1001,"Position":{"x":8.814812,"y":-0.9605559,"z":0.0}},)"
      R"({"Id":3,"Position":{"x":2.55555272,"y":4.240741,"z":0.0}},)"
      R"({"Id":3,"Position":{"x":2.53703451,"y":2.95370388,"z":0.0}},)"
      R"({"Id":3,"Position":{"x":7.824072,"y":4.26851845,"z":0.0}},)"
      R"({"Id":3,"Position":{"x":7.89814568,"y":2.962963,"z":0.0}},)"
      R"({"Id":3,"Position":{"x":10.8148127,"y":0.240742683,"z":0.0}},)"
      R"({"Id":1001,"Position":{"x":10.81481,"y":1.0024091,"z":0.0}}],)"
      R"("MiniCrystals":[{"x":4.0,"y":-0.970554769,"z":0.0},{"x":9.5,"y":1.196111,"z":0.0}]})");
}

TEST(StoredForm, NumbersReadBackAndAlwaysShowAFractionalDigit) {
  // Whole numbers get ".0" added, so 4 becomes "4.0". Text with an exponent, such as "1e-05" or
  // "1e+10", is left without one.
  const std::pair<float, const char*> singles[] = {
      {0.0f, "0.0"}, {4.0f, "4.0"},     {-3.0f, "-3.0"},  {5.57407141f, "5.57407141"},
      {0.1f, "0.1"}, {1e-05f, "1e-05"}, {1e10f, "1e+10"}, {123456.0f, "123456.0"},
  };
  for (const auto& [value, text] : singles)
    EXPECT_EQ(FormatSingle(value), text) << text;

  // Doubles get as many digits as they need: 0.1 stays short, while 0.30000000000000004 takes
  // seventeen, as fewer would read back as another value.
  const std::pair<double, const char*> doubles[] = {
      {0.0, "0.0"}, {4.0, "4.0"}, {0.1, "0.1"}, {0.30000000000000004, "0.30000000000000004"}};
  for (const auto& [value, text] : doubles)
    EXPECT_EQ(FormatDouble(value), text) << text;

  // Exact equality is intended: the text must give back the very same single, not one close to it.
  CraftEntity craft = *DeserializeFromStore<CraftEntity>(SerializeForStore(StartingCraftEntity()));
  EXPECT_EQ(craft.CraftItems[0].Position.x, 5.57407141f);
  EXPECT_EQ(craft.MiniCrystals[0].y, -0.970554769f);
}

TEST(StoredForm, ListsAndMapsInTheJsonReplaceTheConstructorsWhole) {
  // The constructor's slot is replaced, not added to, so two slots result and not three. The
  // second element is an empty object and keeps the default list {1} of a slot of its own.
  FormationEntity formation =
      *DeserializeFromStore<FormationEntity>(R"({"Slots":[{"IdList":[2,3]},{}]})");
  ASSERT_EQ(formation.Slots.size(), 2u);
  EXPECT_EQ(formation.Slots[0].IdList, (std::vector<int>{2, 3}));
  EXPECT_EQ(formation.Slots[1].IdList, (std::vector<int>{1}));

  // One crystal in the JSON displaces the constructor's two. Its missing y reads as 0, and
  // CraftItems, absent from the text, keeps its empty default.
  CraftEntity craft = *DeserializeFromStore<CraftEntity>(R"({"MiniCrystals":[{"x":1.5}]})");
  ASSERT_EQ(craft.MiniCrystals.size(), 1u);
  EXPECT_EQ(craft.MiniCrystals[0].x, 1.5f);
  EXPECT_EQ(craft.MiniCrystals[0].y, 0.0f);
  EXPECT_TRUE(craft.CraftItems.empty());
}

TEST(StoredForm, BadValuesAreNamedWithTheirPlace) {
  // Each message starts with the path to the value, array indexes included, and ends with the
  // value as compact JSON. The three rows fail at a list element's field, at a list itself and two
  // objects deep.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"CraftItems":[{"Id":"abc"}]})",
       R"(CraftItems[0].Id: expected a 32-bit integer, got "abc")"},
      {R"({"MiniCrystals":{"x":1}})", R"(MiniCrystals: expected an array, got {"x":1})"},
      {R"({"CraftItems":[{"Id":4,"Position":{"x":true}}]})",
       "CraftItems[0].Position.x: expected a number, got true"},
  };
  for (const auto& [text, message] : cases) {
    try {
      DeserializeFromStore<CraftEntity>(text);
      ADD_FAILURE() << text;
    } catch (const JsonTypeError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
  // The keys of this map are integers, so "one" is refused although its value is a valid empty
  // object.
  EXPECT_THROW(DeserializeFromStore<UnitProductionDictEntity>(R"({"one":{}})"), JsonTypeError);
}
