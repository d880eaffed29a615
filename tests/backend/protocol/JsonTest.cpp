/*
 * Pins down the JSON form of the protocol types in both directions: values, times, documents,
 * queries, writes, commit results and errors are written out, compared with the expected wire text
 * or members, and read back. The refusal tests are tables that pair one bad input with a fragment
 * of the expected message; they run through InvalidMessage, which turns the thrown error into text
 * that HasSubstr can search. Many fragments hold a path such as commit.writes[0].kind, so changing
 * how errors are worded or located breaks these tests too. The tests share helpers but no state,
 * so they can run in any order.
 */
#include "backend/protocol/Json.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace backend {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Runs `read` and answers the message of the InvalidArgument it must throw.
template <typename Read>
std::string InvalidMessage(Read read) {
  // Only backend's Error is caught. Another exception, such as one from the JSON library, leaves
  // this helper and fails the test, so a reader has to turn its own type mismatches into Error.
  try {
    read();
  } catch (const Error& error) {
    // A wrong code is a non-fatal failure: the message is still returned, and the caller's check
    // of the text runs as well.
    EXPECT_EQ(error.code(), Error::Code::InvalidArgument) << error.what();
    return error.what();
  }
  ADD_FAILURE() << "no error";
  return "";
}

// Equality for round trips in which NaN counts as equal to NaN; plain == would fail that row
// because NaN never equals itself. Other pairs go to the variant's ==, which compares the held
// type first, so the integer 3 and the double 3.0 differ.
bool SameValue(const Value& a, const Value& b) {
  if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b) &&
      std::isnan(std::get<double>(a)))
    return std::isnan(std::get<double>(b));
  return a == b;
}

TEST(JsonValueTest, EveryKindHasItsWireFormAndReadsBack) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    Value value;
    // The exact text that dump() must give: compact, with the Japanese characters unescaped.
    // Integers travel as strings because a JSON reader that stores numbers as doubles loses
    // exactness above 2^53, and the 64-bit limits lie far beyond that. NaN and the infinities are
    // strings because JSON has no number for them.
    const char* wire;
  } cases[] = {
      {std::monostate{}, R"({"nullValue":null})"},
      {true, R"({"booleanValue":true})"},
      {std::int64_t{42}, R"({"integerValue":"42"})"},
      {std::numeric_limits<std::int64_t>::min(), R"({"integerValue":"-9223372036854775808"})"},
      {std::numeric_limits<std::int64_t>::max(), R"({"integerValue":"9223372036854775807"})"},
      {1.5, R"({"doubleValue":1.5})"},
      {std::numeric_limits<double>::quiet_NaN(), R"({"doubleValue":"NaN"})"},
      {-inf, R"({"doubleValue":"-Infinity"})"},
      {std::string("クリスタル \"q\""), R"({"stringValue":"クリスタル \"q\""})"},
      {Timestamp{1'798'020'000'123'456}, R"({"timestampValue":"2026-12-23T10:00:00.123456Z"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    // This compares text, not parsed JSON, so a change from "42" to 42 or added spacing fails here
    // even if the reader would accept both.
    EXPECT_EQ(ValueToJson(c.value).dump(), c.wire);
    EXPECT_TRUE(SameValue(ValueFromJson(json::parse(c.wire)), c.value));
  }
  // A whole-number double keeps its type.
  EXPECT_EQ(ValueFromJson(json::parse(R"({"doubleValue":3})")), Value(3.0));
}

TEST(JsonValueTest, MalformedValuesAreRefusedWithTheReason) {
  const struct {
    // The rows are themselves valid JSON, so json::parse succeeds and the refusal has to come from
    // ValueFromJson. The number 9223372036854775808 is 2^63, one more than the largest int64, and
    // checks that overflow is reported instead of wrapping.
    const char* wire;
    const char* reason;
  } cases[] = {
      {R"("text")", "must be an object"},
      {R"({})", "exactly one member"},
      {R"({"stringValue":"a","integerValue":"1"})", "exactly one member"},
      {R"({"mapValue":{}})", "unknown value kind \"mapValue\""},
      {R"({"integerValue":42})", "must be a string"},
      {R"({"integerValue":"1.5"})", "not a decimal integer"},
      {R"({"integerValue":"+1"})", "not a decimal integer"},
      {R"({"integerValue":" 1"})", "not a decimal integer"},
      {R"({"integerValue":""})", "not a decimal integer"},
      {R"({"integerValue":"-"})", "not a decimal integer"},
      {R"({"integerValue":"9223372036854775808"})", "out of the 64-bit integer range"},
      {R"({"doubleValue":"1.5"})", "must be a number"},
      {R"({"booleanValue":"true"})", "must be a boolean"},
      {R"({"nullValue":0})", "must be null"},
      {R"({"stringValue":7})", "must be a string"},
      {R"({"timestampValue":"yesterday"})", "not an RFC 3339 time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_THAT(InvalidMessage([&] { ValueFromJson(json::parse(c.wire)); }), HasSubstr(c.reason));
  }
}

TEST(JsonValueTest, FieldErrorsNameTheField) {
  // The inner value is a well-formed object with a bad integer, so the error arises in the value
  // reader and must still carry the path of the field that holds it.
  const json wire = json::parse(R"({"rank":{"integerValue":"x"}})");
  EXPECT_THAT(InvalidMessage([&] { FieldsFromJson(wire); }), HasSubstr("fields.rank"));
  EXPECT_THAT(InvalidMessage([&] { FieldsFromJson(json::array()); }),
              HasSubstr("must be an object"));
}

TEST(Rfc3339Test, FormatsUtcWithMicroseconds) {
  const struct {
    // Microseconds since 1970 in UTC, negative before it. The row -1 needs rounding down to the
    // previous day: rounding toward zero would land on 1970-01-01 instead of 23:59:59.999999 on
    // the day before. The next row is a leap day in a century year divisible by 400, and the last
    // is the final microsecond that a four-digit year can express.
    std::int64_t micros;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00.000000Z"},
      {-1, "1969-12-31T23:59:59.999999Z"},
      {951'782'400'000'000, "2000-02-29T00:00:00.000000Z"},
      {253'402'300'799'999'999, "9999-12-31T23:59:59.999999Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRfc3339(Timestamp{c.micros}), c.text);
    // The formatter's own output must parse back to the same count, so the two functions are held
    // to be inverses at these edges.
    EXPECT_EQ(ParseRfc3339(c.text), Timestamp{c.micros}) << c.text;
  }
}

TEST(Rfc3339Test, ReadsOffsetsAndFractionsOfAnyLength) {
  // The base that the rows are measured from; their micros are only the part beyond ten o'clock.
  const Timestamp tenOClock{1'798'020'000'000'000};  // 2026-12-23T10:00:00Z
  const struct {
    // An offset is subtracted to reach UTC: 19:00 at +09:00 and 04:30 at -05:30 are both 10:00. A
    // fraction is scaled by its length, so .5 gives 500000, and digits past the sixth are cut, not
    // rounded: .123456789 gives 123456, where rounding would give 123457.
    const char* text;
    std::int64_t micros;
  } cases[] = {
      {"2026-12-23T10:00:00Z", 0},         {"2026-12-23t10:00:00z", 0},
      {"2026-12-23T19:00:00+09:00", 0},    {"2026-12-23T04:30:00-05:30", 0},
      {"2026-12-23T10:00:00.5Z", 500'000}, {"2026-12-23T10:00:00.123456789Z", 123'456},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseRfc3339(c.text), Timestamp{tenOClock.micros + c.micros}) << c.text;
}

TEST(Rfc3339Test, RefusesTextThatIsNoTime) {
  // Each row breaks one rule while staying close to a valid time: 2026 is no leap year, hour 24 is
  // refused, a zone is required and needs its colon, and nothing may follow it. A fraction needs
  // at least one digit and ten are too many, while the test above accepts nine.
  for (const char* text : {
           "",
           "2026-12-23",
           "2026-12-23 10:00:00Z",
           "2026-12-23T10:00:00",
           "2026-02-29T10:00:00Z",
           "2026-13-01T10:00:00Z",
           "2026-12-23T24:00:00Z",
           "2026-12-23T10:60:00Z",
           "2026-12-23T10:00:00.Z",
           "2026-12-23T10:00:00.1234567890Z",
           "2026-12-23T10:00:00+0900",
           "2026-12-23T10:00:00Zjunk",
           "26-12-23T10:00:00Z",
       }) {
    EXPECT_THAT(InvalidMessage([&] { ParseRfc3339(text); }), HasSubstr("not an RFC 3339 time"))
        << text;
  }
}

// A valid document that the tests below start from. Its fields hold three different value kinds,
// and its update time ends in a single microsecond, so a loss of precision would show.
Document SampleDocument() {
  return Document{"users", "u1",
                  Fields{{"name", std::string("Ayu")},
                         {"rank", std::int64_t{512}},
                         {"lastChanged", Timestamp{1'000'000}}},
                  7, Timestamp{1'798'020'000'000'001}};
}

TEST(JsonDocumentTest, RoundTripsWithTheVersionAsDecimalString) {
  const Document document = SampleDocument();
  const json wire = DocumentToJson(document);
  EXPECT_EQ(wire["version"], "7");
  EXPECT_EQ(wire["updateTime"], "2026-12-23T10:00:00.000001Z");
  // Reading starts from the JSON object that was just written, so the comparisons below cover
  // writer and reader together; the two string checks above keep them from agreeing on a wrong
  // format.
  const Document back = DocumentFromJson(wire);
  EXPECT_EQ(back.collection, document.collection);
  EXPECT_EQ(back.id, document.id);
  EXPECT_EQ(back.fields, document.fields);
  EXPECT_EQ(back.version, document.version);
  EXPECT_EQ(back.updateTime, document.updateTime);
}

TEST(JsonDocumentTest, RefusesMissingOrMistypedMembers) {
  const struct {
    const char* member;
    json replacement;  // null: the member is removed
    const char* reason;
  } cases[] = {
      {"id", nullptr, "missing member \"id\""},
      {"version", 7, "document.version: must be a string"},
      {"updateTime", "now", "document.updateTime"},
      {"fields", json::array(), "document.fields: must be an object"},
  };
  for (const auto& c : cases) {
    // Built afresh for each row, so the one change made below is the only thing wrong with the
    // document.
    json wire = DocumentToJson(SampleDocument());
    // Erasing matters here: assigning null would leave the member present with a wrong type, which
    // is a different error from a missing one.
    if (c.replacement.is_null())
      wire.erase(c.member);
    else
      wire[c.member] = c.replacement;
    EXPECT_THAT(InvalidMessage([&] { DocumentFromJson(wire); }), HasSubstr(c.reason)) << c.member;
  }
}

TEST(JsonQueryTest, RoundTripsFiltersOrderAndLimit) {
  Query query;
  query.collection = "status";
  // The four filters on rank have distinct operators and distinct operands, so a swapped operator
  // or a changed order shows up at its own index in the loop below.
  query.filters = {{"state", FilterOp::Equal, std::string("offline")},
                   {"rank", FilterOp::Less, std::int64_t{600}},
                   {"rank", FilterOp::LessOrEqual, std::int64_t{601}},
                   {"rank", FilterOp::Greater, std::int64_t{400}},
                   {"rank", FilterOp::GreaterOrEqual, std::int64_t{401}}};
  query.orderBy = OrderBy{"rank", true};
  query.limit = 10;
  const json wire = QueryToJson(query);
  // Index 1 is the Less filter: the wire array keeps the order of query.filters.
  EXPECT_EQ(wire["where"][1]["op"], "<");
  EXPECT_EQ(wire["orderBy"]["direction"], "desc");
  const Query back = QueryFromJson(wire);
  EXPECT_EQ(back.collection, "status");
  // Fatal on purpose: the loop indexes back.filters by the size of the original and would run past
  // the end of a shorter list.
  ASSERT_EQ(back.filters.size(), query.filters.size());
  for (std::size_t i = 0; i < query.filters.size(); ++i) {
    EXPECT_EQ(back.filters[i].field, query.filters[i].field);
    EXPECT_EQ(back.filters[i].op, query.filters[i].op);
    EXPECT_EQ(back.filters[i].value, query.filters[i].value);
  }
  // Stops the test before the optional is dereferenced below.
  ASSERT_TRUE(back.orderBy);
  EXPECT_EQ(back.orderBy->field, "rank");
  EXPECT_TRUE(back.orderBy->descending);
  EXPECT_EQ(back.limit, 10);

  // Only the collection is required. The absent members come back as no filters, no order and a
  // limit of 0.
  const Query bare = QueryFromJson(json::parse(R"({"collection":"users"})"));
  EXPECT_TRUE(bare.filters.empty());
  EXPECT_FALSE(bare.orderBy);
  EXPECT_EQ(bare.limit, 0);
}

TEST(JsonQueryTest, RefusesBadOperatorsDirectionsAndLimits) {
  const struct {
    // The last row shows why unknown members are refused: if "limt" were ignored, the query would
    // be read with limit 0 and the caller's 3 would be lost without a word.
    const char* wire;
    const char* reason;
  } cases[] = {
      {R"({"where":[]})", "missing member \"collection\""},
      {R"({"collection":"s","where":[{"field":"a","op":"!=","value":{"nullValue":null}}]})",
       "query.where[0].op: unknown operator \"!=\""},
      {R"({"collection":"s","where":{}})", "query.where: must be an array"},
      {R"({"collection":"s","orderBy":{"field":"a","direction":"up"}})", "\"asc\" or \"desc\""},
      {R"({"collection":"s","limit":-1})", "query.limit"},
      {R"({"collection":"s","limit":2.5})", "query.limit"},
      {R"({"collection":"s","limt":3})", "unknown member \"limt\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_THAT(InvalidMessage([&] { QueryFromJson(json::parse(c.wire)); }), HasSubstr(c.reason));
  }
}

TEST(JsonWritesTest, RoundTripsEveryKindTransformAndPrecondition) {
  // One write for each entry of kinds, paired by index, so a new kind needs both a larger count
  // here and an entry there.
  std::vector<Write> writes(5);
  const WriteKind kinds[] = {WriteKind::Set, WriteKind::Merge, WriteKind::Update, WriteKind::Create,
                             WriteKind::Delete};
  for (std::size_t i = 0; i < writes.size(); ++i) {
    writes[i].kind = kinds[i];
    writes[i].collection = "status";
    writes[i].id = "u" + std::to_string(i);
  }
  // Fields and transforms are filled on different writes, so each must survive while the other is
  // empty.
  writes[0].fields = {{"isInBattle", true}};
  // The server timestamp carries no operand, while the increments cover both numeric types, a
  // negative integer and a fraction.
  writes[1].transforms = {{"lastAttacked", FieldTransform::Kind::ServerTimestamp, {}},
                          {"rank", FieldTransform::Kind::Increment, std::int64_t{-20}},
                          {"score", FieldTransform::Kind::Increment, 0.5}};
  writes[2].precondition.version = 3;
  // A create without an id must come back with an empty id, not be refused as lacking one; this
  // overwrites the "u3" given in the loop.
  writes[3].id.clear();
  writes[3].precondition.exists = false;

  const json wire = WritesToJson(writes);
  // The whole object is compared, so an unset exists must be left out of the wire; writing it as
  // null would fail.
  EXPECT_EQ(wire["writes"][2]["precondition"], json::parse(R"({"version":"3"})"));
  const std::vector<Write> back = WritesFromJson(wire);
  ASSERT_EQ(back.size(), writes.size());
  for (std::size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i].kind, writes[i].kind);
    EXPECT_EQ(back[i].collection, writes[i].collection);
    EXPECT_EQ(back[i].id, writes[i].id);
    EXPECT_EQ(back[i].fields, writes[i].fields);
    // Both preconditions are compared for all five writes, so one that was unset must also come
    // back unset rather than as 0 or false.
    EXPECT_EQ(back[i].precondition.version, writes[i].precondition.version);
    EXPECT_EQ(back[i].precondition.exists, writes[i].precondition.exists);
    ASSERT_EQ(back[i].transforms.size(), writes[i].transforms.size());
    for (std::size_t t = 0; t < writes[i].transforms.size(); ++t) {
      EXPECT_EQ(back[i].transforms[t].field, writes[i].transforms[t].field);
      EXPECT_EQ(back[i].transforms[t].kind, writes[i].transforms[t].kind);
      EXPECT_EQ(back[i].transforms[t].by, writes[i].transforms[t].by);
    }
  }
}

TEST(JsonWritesTest, RefusesMalformedWrites) {
  const struct {
    // One write alone; the loop wraps it in the commit's array, which is why the expected paths
    // begin with commit.writes[0]. The transform rows give neither operation, both, an increment
    // of a wrong type, and a serverTimestamp of false.
    const char* write;
    const char* reason;
  } cases[] = {
      {R"({"kind":"upsert","collection":"c","id":"a"})",
       "commit.writes[0].kind: unknown write kind"},
      {R"({"collection":"c","id":"a"})", "missing member \"kind\""},
      {R"({"kind":"set","collection":"c","id":5})", "commit.writes[0].id: must be a string"},
      {R"({"kind":"set","collection":"c","id":"a","fields":{"x":1}})",
       "commit.writes[0].fields.x: must be an object"},
      {R"({"kind":"set","collection":"c","id":"a","precondition":{"version":3}})",
       "precondition.version: must be a string"},
      {R"({"kind":"set","collection":"c","id":"a","precondition":{"version":"-1"}})",
       "must not be negative"},
      {R"({"kind":"set","collection":"c","id":"a","precondition":{"exist":false}})",
       "unknown member \"exist\""},
      {R"({"kind":"merge","collection":"c","id":"a","transforms":[{"field":"n"}]})",
       "exactly one of"},
      {R"({"kind":"merge","collection":"c","id":"a","transforms":[{"field":"n",
          "serverTimestamp":true,"increment":{"integerValue":"1"}}]})",
       "exactly one of"},
      {R"({"kind":"merge","collection":"c","id":"a","transforms":[{"field":"n",
          "increment":{"stringValue":"1"}}]})",
       "must be an integerValue or a doubleValue"},
      {R"({"kind":"merge","collection":"c","id":"a","transforms":[{"field":"n",
          "serverTimestamp":false}]})",
       "must be true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write);
    // json::array states that the list has one element, so the result does not hang on how the
    // library reads nested braces around a single value.
    const json wire = {{"writes", json::array({json::parse(c.write)})}};
    EXPECT_THAT(InvalidMessage([&] { WritesFromJson(wire); }), HasSubstr(c.reason));
  }
  // An absent "writes" member is an error, not an empty commit.
  EXPECT_THAT(InvalidMessage([] { WritesFromJson(json::object()); }),
              HasSubstr("missing member \"writes\""));
}

TEST(JsonCommitResultTest, RoundTrips) {
  // The second version is 0, to check that a zero is written and read back like other numbers.
  const CommitResult result{Timestamp{5}, {{"a", 1}, {"b", 0}}};
  const json wire = CommitResultToJson(result);
  EXPECT_EQ(wire["writeResults"][0]["version"], "1");
  const CommitResult back = CommitResultFromJson(wire);
  EXPECT_EQ(back.commitTime, result.commitTime);
  // Guards the access to index 1 below.
  ASSERT_EQ(back.writes.size(), 2u);
  EXPECT_EQ(back.writes[1].id, "b");
  EXPECT_EQ(back.writes[1].version, 0);
  EXPECT_THAT(InvalidMessage([] { CommitResultFromJson(json::parse(R"({"writeResults":[]})")); }),
              HasSubstr("missing member \"commitTime\""));
}

TEST(JsonErrorTest, CarriesCodeStatusAndMessage) {
  const json wire = ErrorToJson(Error(Error::Code::NotFound, "no such document"));
  // Comparing whole objects also rules out extra members in the error body.
  EXPECT_EQ(wire, json::parse(R"({"error":{"code":404,"status":"NOT_FOUND",
                                           "message":"no such document"}})"));
  const Error back = ErrorFromJson(404, wire);
  EXPECT_EQ(back.code(), Error::Code::NotFound);
  EXPECT_STREQ(back.what(), "no such document");

  // Aborted and AlreadyExists share 409: the status name tells them apart.
  EXPECT_EQ(ErrorFromJson(409, ErrorToJson(Error(Error::Code::Aborted, "rerun"))).code(),
            Error::Code::Aborted);

  // Bodies that do not have the error shape: a bare JSON string, and an object whose "error" is a
  // number. Neither may make the reader throw; the result is an Internal error that names the HTTP
  // status, the one fact still known.
  for (const json& unreadable : {json("<html>bad gateway</html>"), json::parse(R"({"error":7})")}) {
    const Error error = ErrorFromJson(502, unreadable);
    EXPECT_EQ(error.code(), Error::Code::Internal);
    EXPECT_THAT(error.what(), HasSubstr("HTTP 502"));
  }
}

}  // namespace
}  // namespace backend
