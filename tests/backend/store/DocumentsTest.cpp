// Documents on both engines: values keep their types, versions, MergeIfVersion, and names that
// look like SQL.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "backend/StoreFixture.h"

namespace backend::test {
namespace {

// Writes documents in transactions and reads them back at up to three points: inside the open
// transaction, after commit, and from a second store on the same database. Field maps are compared
// through ExpectSameFields and SameValue where NaN or signed zero matter, and with plain equality
// elsewhere. The tests also pin what a store does with absent documents, repeated writes, stale
// versions and awkward names. The last test needs no fixture, since it checks that OpenStore
// rejects a URL at all.
class DocumentsTest : public StoreTest {};

// NaN never equals itself; everything else compares as stored.
bool SameValue(const Value& a, const Value& b) {
  // Comparing the variant alternative first makes an integer 1 differ from a double 1.0, so a
  // store that returned "doubleOne" as an integer fails here. It also guarantees that the
  // std::get<double> on b below cannot throw.
  if (a.index() != b.index())
    return false;
  if (const auto* x = std::get_if<double>(&a)) {
    const double y = std::get<double>(b);
    if (std::isnan(*x))
      return std::isnan(y);
    // -0.0 == 0.0 is true in IEEE arithmetic, so without the sign bits a store that lost the minus
    // of "doubleNegativeZero" would still pass.
    return *x == y && std::signbit(*x) == std::signbit(y);
  }
  return a == b;
}

// Equal sizes plus a match for each expected name rule out extra fields, so the map need not be
// walked the other way. A failed ASSERT leaves only this function, and the calling test carries
// on.
void ExpectSameFields(const Fields& expected, const Fields& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (const auto& [name, value] : expected) {
    auto found = actual.find(name);
    ASSERT_NE(found, actual.end()) << name;
    EXPECT_TRUE(SameValue(value, found->second)) << name << " changed type or value";
  }
}

const Fields& EveryKindOfValue() {
  // Built once and returned by reference, so each comparison uses the same expected map. The
  // values sit at edges where a conversion would show: intMax cannot pass through a double
  // unchanged, 5e-324 is the smallest positive double, and "nul" passes its length 3 because the
  // constructor would otherwise stop at the zero byte.
  static const Fields fields = {
      {"null", std::monostate{}},
      {"true", true},
      {"false", false},
      {"zero", std::int64_t{0}},
      {"intMax", std::numeric_limits<std::int64_t>::max()},
      {"intMin", std::numeric_limits<std::int64_t>::min()},
      {"doubleOne", 1.0},
      {"doubleTenth", 0.1},
      {"doubleHuge", 1e300},
      {"doubleTiny", 5e-324},
      {"doubleNegativeZero", -0.0},
      {"doubleNaN", std::numeric_limits<double>::quiet_NaN()},
      {"doubleInfinity", std::numeric_limits<double>::infinity()},
      {"doubleMinusInfinity", -std::numeric_limits<double>::infinity()},
      {"empty", std::string()},
      {"text", std::string("Ann \"the\" O'Brien \\ 城 🏰 \n\t")},
      {"nul", std::string("a\0b", 3)},
      {"notUtf8", std::string("\xff\xfe bytes")},
      {"time", Timestamp{1'766'487'600'123'456}},
      {"timeBeforeEpoch", Timestamp{-1}},
      {"name with spaces.and.dots", std::string("odd field name")},
  };
  return fields;
}

TEST_P(DocumentsTest, ValuesRoundTripWithTheirTypes) {
  const Timestamp written{1'766'487'600'654'321};
  store().Write([&](WriteTxn& txn) {
    txn.Put("things", "all", EveryKindOfValue(), 1, written);
    // Read before the commit, so the values must already be right while the write is still
    // pending.
    const std::optional<Document> own = txn.Get("things", "all");
    // Inside the lambda a failed ASSERT returns from the lambda alone; the transaction is not
    // aborted by it and the checks after Write still run.
    ASSERT_TRUE(own.has_value()) << "a transaction reads its own writes";
    ExpectSameFields(EveryKindOfValue(), own->fields);
  });
  const std::optional<Document> stored = store().Get("things", "all");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->collection, "things");
  EXPECT_EQ(stored->id, "all");
  EXPECT_EQ(stored->version, 1);
  EXPECT_EQ(stored->updateTime, written);
  ExpectSameFields(EveryKindOfValue(), stored->fields);

  // A second instance on the same database reads the same.
  const std::optional<Document> again = OpenAnother()->Get("things", "all");
  ASSERT_TRUE(again.has_value());
  ExpectSameFields(EveryKindOfValue(), again->fields);
}

TEST_P(DocumentsTest, PutReplacesDeleteRemovesAndVersionsAreKept) {
  // An absent document is an empty optional, not an exception.
  EXPECT_FALSE(store().Get("users", "u1").has_value());
  store().Write([](WriteTxn& txn) {
    txn.Put("users", "u1", {{"a", std::int64_t{1}}, {"b", std::string("x")}}, 1, Timestamp{10});
    txn.Put("users", "u2", {{"a", std::int64_t{2}}}, 1, Timestamp{10});
  });
  // Put takes the place of the whole document, so the fields a and b of u1 must not survive beside
  // c. Deleting an id that was never stored has to pass quietly; a throw there would undo the
  // other two changes as well.
  store().Write([](WriteTxn& txn) {
    txn.Put("users", "u1", {{"c", true}}, 2, Timestamp{20});
    txn.Delete("users", "u2");
    txn.Delete("users", "never-stored");
    EXPECT_FALSE(txn.Get("users", "u2").has_value());
  });
  const std::optional<Document> u1 = store().Get("users", "u1");
  ASSERT_TRUE(u1.has_value());
  EXPECT_EQ(u1->fields, (Fields{{"c", true}}));
  EXPECT_EQ(u1->version, 2);
  EXPECT_EQ(u1->updateTime, Timestamp{20});
  EXPECT_FALSE(store().Get("users", "u2").has_value());
  // Same id in another collection is another document.
  EXPECT_FALSE(store().Get("status", "u1").has_value());
}

// Several writes of one document in one transaction: the last one holds, and each read and
// conditional merge in between sees the writes before it.
TEST_P(DocumentsTest, RepeatedWritesOfOneDocumentApplyInOrder) {
  // Each writing operation gives n and the version the same number: Put1 makes both 1, Put2 both
  // 2, and the merge on version 2 both 3. One expected n per case therefore checks the version
  // too.
  enum class Op { Put1, Put2, Delete, MergeOnVersion2 };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    std::optional<std::int64_t> n;  // the committed field "n", none: no document
  };
  // In "put, delete, put" the document goes to version 2, disappears, and returns with n and
  // version 1: the version passed to Put is stored as given and does not continue from the deleted
  // document.
  const Case cases[] = {
      {"put twice", {Op::Put1, Op::Put2}, 2},
      {"put then delete", {Op::Put1, Op::Delete}, std::nullopt},
      {"delete then put", {Op::Delete, Op::Put1}, 1},
      {"put, delete, put", {Op::Put2, Op::Delete, Op::Put1}, 1},
      {"merge on the version just put", {Op::Put1, Op::Put2, Op::MergeOnVersion2}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A document id per case keeps one case from seeing what an earlier one left in the same
    // store.
    const std::string id = std::string("doc ") + c.name;
    store().Write([&](WriteTxn& txn) {
      // A bystander written in the same transaction; the check at the end of the loop notices if
      // repeated writes of the other document lose it.
      txn.Put("users", "other", {{"n", std::int64_t{0}}}, 1, Timestamp{1});
      for (Op op : c.ops) {
        // Starts empty for each operation, so Delete, which leaves it unset, expects no document.
        std::optional<std::int64_t> expectedN;
        switch (op) {
          case Op::Put1:
          case Op::Put2: {
            const std::int64_t n = op == Op::Put1 ? 1 : 2;
            txn.Put("users", id, {{"n", n}}, n, Timestamp{n});
            expectedN = n;
            break;
          }
          case Op::Delete:
            txn.Delete("users", id);
            break;
          case Op::MergeOnVersion2:
            // Version 2 exists only as the uncommitted Put2 just before, so this succeeds only if
            // the merge looks at the transaction's own writes.
            EXPECT_TRUE(txn.MergeIfVersion("users", id, 2, {{"n", std::int64_t{3}}}, Timestamp{3}));
            expectedN = 3;
            break;
        }
        const std::optional<Document> seen = txn.Get("users", id);
        ASSERT_EQ(seen.has_value(), expectedN.has_value());
        if (seen) {
          EXPECT_EQ(seen->fields.at("n"), Value{*expectedN});
        }
      }
    });
    const std::optional<Document> stored = store().Get("users", id);
    ASSERT_EQ(stored.has_value(), c.n.has_value());
    if (stored) {
      EXPECT_EQ(stored->fields.at("n"), Value{*c.n});
      EXPECT_EQ(stored->version, *c.n);
    }
    EXPECT_TRUE(store().Get("users", "other").has_value());
  }
}

TEST_P(DocumentsTest, MergeIfVersionChangesOnlyTheExpectedVersion) {
  store().Write([](WriteTxn& txn) {
    txn.Put("status", "p", {{"isInBattle", false}, {"rank", std::int64_t{500}}}, 3, Timestamp{1});
  });
  struct Case {
    const char* id;
    std::int64_t expected;
    bool merged;
  };
  // The order matters. The document p starts at version 3, so 2 and 4 both miss; then 3 matches
  // and raises it to 4, which makes the identical last case fail. Expecting version 0 of a missing
  // document must not create it.
  const Case cases[] = {{"p", 2, false},       {"p", 4, false}, {"missing", 0, false},
                        {"missing", 3, false}, {"p", 3, true},  {"p", 3, false}};
  for (const Case& c : cases) {
    bool merged = false;
    store().Write([&](WriteTxn& txn) {
      merged =
          txn.MergeIfVersion("status", c.id, c.expected,
                             {{"isInBattle", true}, {"lockedBy", std::string("q")}}, Timestamp{99});
    });
    EXPECT_EQ(merged, c.merged) << c.id << " expecting version " << c.expected;
  }
  const std::optional<Document> p = store().Get("status", "p");
  ASSERT_TRUE(p.has_value());
  // One of the six attempts wrote, so 3 became 4. The fields below show a merge: isInBattle is
  // replaced, lockedBy is added, and rank, which the merge did not name, stays.
  EXPECT_EQ(p->version, 4);
  EXPECT_EQ(p->updateTime, Timestamp{99});
  EXPECT_EQ(
      p->fields,
      (Fields{{"isInBattle", true}, {"lockedBy", std::string("q")}, {"rank", std::int64_t{500}}}));
  EXPECT_FALSE(store().Get("status", "missing").has_value());
}

TEST_P(DocumentsTest, NamesShapedLikeSqlAreOnlyData) {
  const std::string names[] = {
      "x'; DROP TABLE documents; --",
      "\" OR 1=1 --",
      "$.a[0]",
      "a\"b'c\\d",
      "robert'); DELETE FROM documents WHERE ('1'='1",
  };
  // Each name serves as collection, id, field name and string value at once, then again as filter
  // field, filter value and order field, so quoting is exercised in each of those places.
  for (const std::string& name : names) {
    store().Write([&](WriteTxn& txn) {
      txn.Put(name, name, {{name, name}, {"k", std::int64_t{7}}}, 1, Timestamp{5});
    });
    const std::optional<Document> stored = store().Get(name, name);
    ASSERT_TRUE(stored.has_value()) << name;
    EXPECT_EQ(stored->fields.at(name), Value(name));

    Query query;
    query.collection = name;
    query.filters = {{name, FilterOp::Equal, name}};
    query.orderBy = OrderBy{name, false};
    const std::vector<Document> found = store().RunQuery(query);
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(found[0].id, name);
  }
  Query all;
  all.collection = names[0];
  all.filters = {{"k", FilterOp::GreaterOrEqual, std::int64_t{7}}};
  // All five documents hold k = 7, but each lies in a collection of its own, so the query on the
  // first name finds one.
  EXPECT_EQ(store().RunQuery(all).size(), 1u);
  EXPECT_TRUE(store().Get(names[1], names[1]).has_value()) << "every document is still there";
}

TEST(OpenStoreTest, RefusesUnknownAndInMemoryUrls) {
  // Covers an empty URL, unknown schemes, a misspelt one, an in-memory database and a SQLite URL
  // without a path. ADD_FAILURE is reached only when OpenStore returns, and an exception of
  // another type escapes the catch and fails the test.
  for (const char* url : {"", "mysql://db", "sqlite::memory:", "sqlite:", "postgre:x", "file:x"}) {
    try {
      OpenStore(url);
      ADD_FAILURE() << url << " opened";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::InvalidArgument) << url << ": " << e.what();
    }
  }
}

SIEGE_STORE_ENGINES(DocumentsTest);

}  // namespace
}  // namespace backend::test
