// Queries on both engines: equality filters, one range and order field, limits, missing fields,
// type-strict comparison and ties broken by id.
#include <string>
#include <vector>

#include "backend/StoreFixture.h"

namespace backend::test {
namespace {

// Fills a small collection once per test and runs queries against it, comparing the returned ids
// in order. The rows mix types and leave fields out on purpose, so a query that converts types or
// treats a missing field as null returns a visibly different list. The tests cover served queries,
// refused ones, and queries inside a transaction that has pending writes.
class QueriesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the store is used.
    if (IsSkipped() || HasFatalFailure())
      return;
    const std::int64_t t0 = 946'684'800'000'000;  // 2000-01-01
    struct Row {
      const char* id;
      Fields fields;
    };
    // The value 700 appears as integer (b, c, d), double (e) and string (f), and g has no rank.
    // Only a, b and c have "at", and name is a stored null in f but absent in a to d.
    const std::vector<Row> rows = {
        {"a", {{"ready", true}, {"rank", std::int64_t{500}}, {"at", Timestamp{t0 + 1}}}},
        {"b", {{"ready", true}, {"rank", std::int64_t{700}}, {"at", Timestamp{t0 + 2}}}},
        {"c", {{"ready", false}, {"rank", std::int64_t{700}}, {"at", Timestamp{t0}}}},
        {"d", {{"ready", true}, {"rank", std::int64_t{700}}}},
        {"e", {{"ready", true}, {"rank", 700.0}, {"name", std::string("Eve")}}},
        {"f", {{"ready", true}, {"rank", std::string("700")}, {"name", std::monostate{}}}},
        {"g", {{"ready", std::int64_t{1}}, {"name", std::string("Gil")}}},
    };
    store().Write([&](WriteTxn& txn) {
      for (const Row& row : rows)
        txn.Put("status", row.id, row.fields, 1, Timestamp{1});
      // Same id and fields as row a in another collection; a query that ignored the collection
      // would return it as well.
      txn.Put("other", "a", rows[0].fields, 1, Timestamp{1});
    });
  }

  // Keeps the order in which the store returned the documents, so callers check sorting and
  // membership in one comparison.
  std::vector<std::string> Ids(const Query& query) {
    std::vector<std::string> ids;
    for (const Document& document : store().RunQuery(query)) {
      EXPECT_EQ(document.collection, query.collection);
      ids.push_back(document.id);
    }
    return ids;
  }
};

TEST_P(QueriesTest, FiltersOrdersAndLimits) {
  // Must equal t0 in SetUp. Row c has exactly this time, so it marks the excluded edge of the
  // range "at" > t0.
  const std::int64_t t0 = 946'684'800'000'000;
  struct Case {
    const char* what;
    std::vector<Filter> filters;
    std::optional<OrderBy> orderBy;
    int limit;
    std::vector<std::string> ids;
  };
  // A limit of 0 means no limit. Descending order also reverses the ids among ties: b, c and d
  // share rank 700 and come out as d, c, b, followed by a with 500. With ready = true and limit 3,
  // c and g drop out, the string in f sorts above the integers, and the result is f, d, b.
  // Ascending by rank, the double 700.0 in e precedes even the integer 500 in a, because type is
  // compared before value.
  const Case cases[] = {
      {"no filter: every document of the collection by id",
       {},
       {},
       0,
       {"a", "b", "c", "d", "e", "f", "g"}},
      {"equality is type-strict: true is not 1",
       {{"ready", FilterOp::Equal, true}},
       {},
       0,
       {"a", "b", "d", "e", "f"}},
      {"an integer matches neither a double nor a string",
       {{"rank", FilterOp::Equal, std::int64_t{700}}},
       {},
       0,
       {"b", "c", "d"}},
      {"a double matches only doubles", {{"rank", FilterOp::Equal, 700.0}}, {}, 0, {"e"}},
      {"a string matches only strings",
       {{"rank", FilterOp::Equal, std::string("700")}},
       {},
       0,
       {"f"}},
      {"null matches a stored null, not a missing field",
       {{"name", FilterOp::Equal, std::monostate{}}},
       {},
       0,
       {"f"}},
      {"several equalities",
       {{"ready", FilterOp::Equal, true}, {"rank", FilterOp::Equal, std::int64_t{700}}},
       {},
       0,
       {"b", "d"}},
      {"greater than", {{"rank", FilterOp::Greater, std::int64_t{500}}}, {}, 0, {"b", "c", "d"}},
      {"greater or equal",
       {{"rank", FilterOp::GreaterOrEqual, std::int64_t{500}}},
       {},
       0,
       {"a", "b", "c", "d"}},
      {"less than", {{"rank", FilterOp::Less, std::int64_t{700}}}, {}, 0, {"a"}},
      {"less or equal, descending: ties by id",
       {{"rank", FilterOp::LessOrEqual, std::int64_t{700}}},
       OrderBy{"rank", true},
       0,
       {"d", "c", "b", "a"}},
      {"a range between two bounds",
       {{"rank", FilterOp::Greater, std::int64_t{499}},
        {"rank", FilterOp::Less, std::int64_t{501}}},
       {},
       0,
       {"a"}},
      {"range bounds of two types match nothing",
       {{"rank", FilterOp::Greater, std::int64_t{0}}, {"rank", FilterOp::Less, 1000.0}},
       {},
       0,
       {}},
      {"a timestamp range, newest first, with an equality",
       {{"ready", FilterOp::Equal, true}, {"at", FilterOp::Greater, Timestamp{t0}}},
       OrderBy{"at", true},
       0,
       {"b", "a"}},
      {"ordering leaves out documents without the field",
       {},
       OrderBy{"at", false},
       0,
       {"c", "a", "b"}},
      {"ordering by a field of mixed types groups them by type: double, integer, string",
       {},
       OrderBy{"rank", false},
       0,
       {"e", "a", "b", "c", "d", "f"}},
      {"equality, order and limit, descending",
       {{"ready", FilterOp::Equal, true}},
       OrderBy{"rank", true},
       3,
       {"f", "d", "b"}},
      {"a limit without order takes the first ids", {}, {}, 3, {"a", "b", "c"}},
      {"strings order by their bytes, after a null",
       {},
       OrderBy{"name", false},
       0,
       {"f", "e", "g"}},
  };
  for (const Case& c : cases) {
    Query query;
    query.collection = "status";
    query.filters = c.filters;
    query.orderBy = c.orderBy;
    query.limit = c.limit;
    EXPECT_EQ(Ids(query), c.ids) << c.what;
  }
}

TEST_P(QueriesTest, RefusesQueriesItCannotServe) {
  struct Case {
    const char* what;
    Query query;
  };
  // The initializers give collection, filters, order and limit. The two range cases are refused
  // for using a second field: two ranges must share one field, and an order must be on the range's
  // field.
  const Case cases[] = {
      {"no collection", Query{"", {}, {}, 0}},
      {"a negative limit", Query{"status", {}, {}, -1}},
      {"ranges on two fields",
       Query{"status",
             {{"rank", FilterOp::Greater, std::int64_t{1}}, {"at", FilterOp::Less, Timestamp{5}}},
             {},
             0}},
      {"a range on another field than the order",
       Query{"status", {{"rank", FilterOp::Greater, std::int64_t{1}}}, OrderBy{"at", false}, 0}},
      {"a filter without a field", Query{"status", {{"", FilterOp::Equal, true}}, {}, 0}},
  };
  for (const Case& c : cases) {
    try {
      // Returning normally is the failure here; the refusal must arrive as an InvalidArgument
      // error.
      store().RunQuery(c.query);
      ADD_FAILURE() << c.what << " was served";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::InvalidArgument) << c.what;
    }
  }
}

TEST_P(QueriesTest, TransactionQueriesSeeTheirOwnWrites) {
  store().Write([](WriteTxn& txn) {
    txn.Delete("status", "a");
    txn.Put("status", "h", {{"rank", std::int64_t{900}}}, 1, Timestamp{1});
    Query query{"status", {{"rank", FilterOp::GreaterOrEqual, std::int64_t{500}}}, {}, 0};
    std::vector<std::string> ids;
    for (const Document& document : txn.RunQuery(query))
      ids.push_back(document.id);
    // Checked before the commit: a is gone although its rank 500 would match, and the new h with
    // 900 is included. The double in e and the string in f stay out because the bound is an
    // integer.
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "d", "h"}));
  });
}

SIEGE_STORE_ENGINES(QueriesTest);

}  // namespace
}  // namespace backend::test
