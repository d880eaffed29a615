// Records to field maps and back: names, conversions, the defaults written for missing fields,
// the timestamp text and the small helpers.
#include <gtest/gtest.h>

#include "online/CollectionExtensions.h"
#include "online/DocumentMapping.h"
#include "online/RewardDepositDoc.h"
#include "online/StatusDoc.h"
#include "online/TimestampConverter.h"
#include "online/TransformExtensionMethod.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "storage/entity/LevelEntity.h"
#include "storage/json/JsonText.h"
#include "tests/online/ForcedDraws.h"

using engine::FieldMap;
using engine::FieldValue;

namespace {

// A record with one field of every kind the mapping knows.
struct SampleDoc {
  // The defaults differ from zero, false and empty text, so a test can tell a kept default from a
  // value that was merely cleared.
  int Count = 7;
  double Ratio = 0.5;
  bool IsOn = true;
  std::string Label = "default";
  std::optional<backend::Timestamp> SeenAt;
  LevelEntity Levels;
  std::string Renamed;
};

}  // namespace

// Each entry ties a property name to its member. The stored name is derived from the property name
// unless the attribute gives one, so the empty name for Levels still yields "levels", while
// Renamed is stored as "other". SKIP_CREATE_DEFAULT keeps a missing SeenAt from being filled in
// when defaults are created.
template <>
struct DocumentFields<SampleDoc> {
  static constexpr auto Properties = std::make_tuple(
      DocProperty("Count", &SampleDoc::Count), DocProperty("Ratio", &SampleDoc::Ratio),
      DocProperty("IsOn", &SampleDoc::IsOn), DocProperty("Label", &SampleDoc::Label),
      DocProperty("SeenAt", &SampleDoc::SeenAt, SKIP_CREATE_DEFAULT),
      DocProperty("Levels", &SampleDoc::Levels, DocumentAttribute{"", FieldType::Json, false}),
      DocProperty("Renamed", &SampleDoc::Renamed, DocumentAttribute{"other", FieldType::Default}));
};

TEST(DocumentMappingTest, FieldNamesAreTheCamelCasedPropertyNamesUnlessRenamed) {
  struct Case {
    const char* property;
    const char* field;
  } cases[] = {{"IsOnlineBattleReady", "isOnlineBattleReady"},
               {"Uid", "uid"},
               {"IsTestAcount", "isTestAcount"},
               {"LevelEntityJson", "levelEntityJson"},
               {"aBC", "aBC"},
               {"", ""}};
  // Only the first letter is lowered: the capitals inside "aBC" stay, and an empty name must come
  // back empty.
  for (const Case& c : cases)
    EXPECT_EQ(ToCamel(c.property), c.field) << c.property;

  FieldMap dict = ToDictinary(SampleDoc{});
  std::vector<std::string> names;
  for (const auto& [name, value] : dict)
    names.push_back(name);
  // The names come out in key order, not in declaration order, and "seenAt" is present although
  // its value is null.
  EXPECT_EQ(names, (std::vector<std::string>{"count", "isOn", "label", "levels", "other", "ratio",
                                             "seenAt"}));
}

TEST(DocumentMappingTest, ToDictinaryStoresValuesAsTheyAreAndJsonKindAsText) {
  SampleDoc doc;
  doc.SeenAt = backend::Timestamp{42};
  doc.Levels.Crystal = 3;
  FieldMap dict = ToDictinary(doc);
  // A FieldValue compares its type as well as its value, so the expected number has to be a 64-bit
  // integer even though Count is an int.
  EXPECT_EQ(dict["count"], FieldValue(std::int64_t{7}));
  EXPECT_EQ(dict["ratio"], FieldValue(0.5));
  EXPECT_EQ(dict["isOn"], FieldValue(true));
  EXPECT_EQ(dict["label"], FieldValue(std::string("default")));
  EXPECT_EQ(dict["seenAt"], FieldValue(backend::Timestamp{42}));
  // The text is checked by reading it back, which leaves the test independent of how the entity's
  // other members are written.
  EXPECT_EQ(ToDocument<SampleDoc>(dict).Levels.Crystal, 3) << std::get<std::string>(dict["levels"]);
  EXPECT_EQ(ToDictinary(SampleDoc{})["seenAt"], FieldValue()) << "an absent time is null";

  // A target list limits the output to the named fields. A name that matches no stored field is
  // passed over without an error, so the property name "Label" selects nothing.
  FieldMap one = ToDictinary(doc, std::vector<std::string>{"label"});
  EXPECT_EQ(one, (FieldMap{{"label", std::string("default")}}));
  EXPECT_TRUE(ToDictinary(doc, std::vector<std::string>{"Label"}).empty())
      << "targets are stored names";
}

TEST(DocumentMappingTest, ToDocumentConvertsStoredValuesAndKeepsDefaultsForAbsentFields) {
  // Null and absent differ: a null label clears the text, while an absent one would have kept
  // "default". A stored integer is accepted for a double, so 2 becomes 2.0, and a field with no
  // matching property is ignored.
  SampleDoc doc = ToDocument<SampleDoc>({{"count", std::int64_t{500}},
                                         {"ratio", std::int64_t{2}},
                                         {"label", FieldValue()},
                                         {"seenAt", backend::Timestamp{9}},
                                         {"unknown", std::string("ignored")}});
  EXPECT_EQ(doc.Count, 500);
  EXPECT_EQ(doc.Ratio, 2.0);
  EXPECT_TRUE(doc.IsOn) << "absent: the constructor's value";
  EXPECT_EQ(doc.Label, "") << "a null string";
  EXPECT_EQ(doc.SeenAt, backend::Timestamp{9});
  EXPECT_EQ(doc.Levels.Crystal, 1) << "an absent Json field reads as {}";
  // Empty text in a Json field counts as an empty object, so Crystal keeps its default of 1
  // instead of the parser failing.
  EXPECT_EQ(ToDocument<SampleDoc>({{"levels", std::string("")}}).Levels.Crystal, 1);
  EXPECT_EQ(ToDocument<SampleDoc>({{"seenAt", FieldValue()}}).SeenAt, std::nullopt);
  EXPECT_EQ(ToDocument<SampleDoc>({}).Count, 7) << "a missing document";
}

TEST(DocumentMappingTest, ToDocumentRejectsValuesThatDoNotFitTheirProperty) {
  // Each entry breaks one rule: numbers are not parsed from text, null fits a string or an
  // optional but not an int, 2^40 is beyond a 32-bit int, 1.5 would lose its fraction, 1 is not
  // taken as true, and a time must be stored as a timestamp rather than as text.
  const FieldMap bad[] = {
      {{"count", std::string("5")}},
      {{"count", FieldValue()}},
      {{"count", std::int64_t{1} << 40}},
      {{"count", 1.5}},
      {{"isOn", std::int64_t{1}}},
      {{"label", std::int64_t{1}}},
      {{"seenAt", std::string("2026-01-01")}},
  };
  for (const FieldMap& dict : bad)
    EXPECT_THROW(ToDocument<SampleDoc>(dict), FieldConversionError) << dict.begin()->first;
  // Here the field does hold text, so the conversion succeeds and it is the JSON parser that
  // fails, with its own exception type.
  EXPECT_THROW(ToDocument<SampleDoc>({{"levels", std::string("{")}}), JsonSyntaxError);
}

TEST(DocumentMappingTest, DefaultsFillOnlyTheMissingUnskippedFields) {
  // This has to exist before the first StatusDoc is made, because a default record draws its seed.
  // The draw answers the minimum of its range, which makes battleRandom 1 below.
  ForcedDraws draws;
  // Difference holds just the fields that were missing and must be written. Merge holds the
  // resulting record, so the two are equal when nothing was stored.
  DefeaultMergeResult fresh = CreateDefaultMergeAndDiffDict<StatusDoc>({});
  FieldMap expected{{"isInBattle", false},
                    {"rank", std::int64_t{500}},
                    {"battleRandom", std::int64_t{1}},
                    {"isOnlineBattleReady", false},
                    {"name", std::string()}};
  EXPECT_EQ(fresh.Difference, expected) << "no state, lastChanged or lastBeingAttacked";
  EXPECT_EQ(fresh.Merge, expected);
  EXPECT_EQ(draws.ranges, (std::vector<std::pair<int, int>>{{1, 11}})) << "seed from 1 to 10";

  FieldMap server = expected;
  server["rank"] = std::int64_t{812};
  server["state"] = std::string("online");
  server["extra"] = true;
  // Every unskipped field is already present, so there is nothing to write, and the stored rank of
  // 812 wins over the default of 500.
  DefeaultMergeResult complete = CreateDefaultMergeAndDiffDict<StatusDoc>(server);
  EXPECT_TRUE(complete.Difference.empty());
  FieldMap kept = expected;
  kept["rank"] = std::int64_t{812};
  EXPECT_EQ(complete.Merge, kept) << "skipped and unknown fields are dropped";

  DefeaultMergeResult partial =
      CreateDefaultMergeAndDiffDict<SampleDoc>({{"count", std::int64_t{1}}});
  EXPECT_EQ(partial.Difference.count("count"), 0u);
  EXPECT_EQ(partial.Difference["levels"], FieldValue(std::string("{}"))) << "Json kind";
  EXPECT_EQ(partial.Merge["count"], FieldValue(std::int64_t{1}));
}

TEST(DocumentMappingTest, TimestampTextIsTheRoundTripFormAndKeepsTheInstant) {
  // 2026-12-23T11:12:17.123456 UTC
  backend::Timestamp time{1798024337123456};
  // The text has seven fraction digits but the instant counts microseconds, so the last digit is
  // 0.
  EXPECT_EQ(TimestampConverter::Format(time), "2026-12-23T11:12:17.1234560+00:00");
  EXPECT_EQ(TimestampConverter::Parse(TimestampConverter::Format(time)), time);
  // 20:12 at nine hours ahead is 11:12 UTC, so the offset is subtracted to reach the same instant.
  EXPECT_EQ(TimestampConverter::Parse("2026-12-23T20:12:17.1234560+09:00"), time);
  EXPECT_EQ(TimestampConverter::Parse("2026-12-23T11:12:17.1234560Z"), time);
  backend::Timestamp early{-1};  // just before 1970
  // One microsecond before the epoch belongs to the previous second, with a fraction of .999999.
  // Division that rounds toward zero would put it in second 0 with a negative fraction.
  EXPECT_EQ(TimestampConverter::Format(early), "1969-12-31T23:59:59.9999990+00:00");
  EXPECT_EQ(TimestampConverter::Parse(TimestampConverter::Format(early)), early);
  // In order: no fraction, a space instead of the T, a day that February lacks, no offset, and a
  // character left over after the offset.
  for (const char* bad : {"2026-12-23T11:12:17+00:00", "2026-12-23 11:12:17.1234560+00:00",
                          "2026-02-30T11:12:17.1234560+00:00", "2026-12-23T11:12:17.1234560",
                          "2026-12-23T11:12:17.1234560+00:00x"})
    EXPECT_THROW(TimestampConverter::Parse(bad), std::invalid_argument) << bad;
  EXPECT_EQ(FromJsonValue<backend::Timestamp>(ToJsonValue(time)), time);
}

TEST(DocumentMappingTest, RandomOrDefaultAndGetOrDefault) {
  EXPECT_EQ(LinqExtensionMethod::RandomOrDefault(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(LinqExtensionMethod::RandomOrDefault(std::vector<int>{4}), 4);
  {
    // The scripted offset 2 is added to the minimum 0 and picks index 2, the last item. The
    // recorded range shows that the upper bound is exclusive, so the index cannot pass the end.
    // The inner block ends the script before the remaining checks.
    ForcedDraws draws({2});
    EXPECT_EQ(LinqExtensionMethod::RandomOrDefault(std::vector<int>{10, 20, 30}), 30);
    EXPECT_EQ(draws.ranges, (std::vector<std::pair<int, int>>{{0, 3}}));
  }
  std::map<std::string, int> dic{{"a", 1}};
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(dic, "a", 5), 1);
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(dic, "b", 5), 5);
}

TEST(DocumentMappingTest, RemoveChildrenClearsAListNodeAndKeepsTheNode) {
  // The engine keeps using the platform, so the platform is declared first and destroyed last.
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  engine::Scene& scene = engine.scenes().activeScene();
  engine::GameObject& list = scene.CreateObject("List");
  engine::GameObject& row = scene.CreateObject("Row", &list);
  scene.CreateObject("Label", &row);
  scene.CreateObject("Row", &list);
  TransformExtensionMethod::RemoveChildren(list);
  // The checks wait for one frame, so they hold whether objects go at once or at the end of a
  // frame.
  engine.RunFrame();
  EXPECT_TRUE(list.children().empty());
  EXPECT_EQ(scene.Find("List"), &list);
  // Four objects were created. Only the list is left, so the label nested inside the first row
  // went with its parent.
  EXPECT_EQ(scene.objectCount(), 1u);
}
