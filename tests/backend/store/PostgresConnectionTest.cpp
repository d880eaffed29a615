// PostgreSQL: a lost connection is reported as Unavailable and the store reconnects.
#include "backend/StoreFixture.h"

namespace backend::test {
namespace {

// Stores a document, cuts the database connections, then reads until the store works again, with
// Unavailable as the one accepted error on the way.
class PostgresConnectionTest : public StoreTest {};

TEST_P(PostgresConnectionTest, ALostConnectionIsUnavailableThenReconnects) {
  if (GetParam() != StoreEngine::Postgres)
    GTEST_SKIP() << "PostgreSQL only";
  store().Write([](WriteTxn& txn) { txn.Put("c", "d", {{"n", true}}, 1, Timestamp{1}); });
  TerminatePostgresConnections();
  bool unavailable = false;
  // Either read may meet the dead connection, but at least one must. The read after the loop has
  // no catch, so the store must have recovered by then.
  for (int call = 0; call < 2; ++call) {
    try {
      EXPECT_TRUE(store().Get("c", "d").has_value());
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::Unavailable) << e.what();
      unavailable = true;
    }
  }
  EXPECT_TRUE(unavailable) << "the lost connection was not noticed";
  EXPECT_TRUE(store().Get("c", "d").has_value());
  store().Write([](WriteTxn& txn) { txn.Delete("c", "d"); });
  EXPECT_FALSE(store().Get("c", "d").has_value());
}

SIEGE_STORE_ENGINES(PostgresConnectionTest);

}  // namespace
}  // namespace backend::test
