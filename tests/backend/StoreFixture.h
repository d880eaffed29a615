// Runs a backend test on both storage engines, each test on a fresh empty store: SQLite on a
// file in a temporary directory, PostgreSQL on a schema of its own in the cluster named by
// SIEGE_TEST_POSTGRES_URI (start one with `scripts/pg-test-cluster.sh start`), dropped
// afterwards. Without that variable the PostgreSQL cases fail, unless SIEGE_TEST_POSTGRES=off
// (then they are skipped).
//
//   #include "backend/StoreFixture.h"
//   class RulesTest : public backend::test::StoreTest {};
//   TEST_P(RulesTest, Something) { store().Write(...); }
//   SIEGE_STORE_ENGINES(RulesTest);
//
// A suite that overrides SetUp calls StoreTest::SetUp() first and returns when it skipped or
// failed (`if (IsSkipped() || HasFatalFailure()) return;`).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backend/store/Store.h"

namespace backend::test {

enum class StoreEngine { Sqlite, Postgres };

class StoreTest : public ::testing::TestWithParam<StoreEngine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  IStore& store() { return *store_; }
  // The URL of this test's database, for OpenStore.
  const std::string& url() const { return url_; }
  // Another store on the same database, as a second server instance would open it.
  std::unique_ptr<IStore> OpenAnother(const StoreOptions& options = {}) const;
  // PostgreSQL: ends every server connection of the stores on url(), as a database restart
  // would.
  void TerminatePostgresConnections() const;
  // The URL of another empty database (a new file, or a new schema), removed after the test.
  std::string NewEmptyDatabase();

 private:
  std::unique_ptr<IStore> store_;
  std::string url_;
  std::string tempDir_;                       // SQLite
  std::string postgresUri_;                   // PostgreSQL: the cluster's URI
  std::vector<std::string> postgresSchemas_;  // PostgreSQL: this test's schemas, url() first
};

inline void PrintTo(StoreEngine engine, std::ostream* out) {
  *out << (engine == StoreEngine::Sqlite ? "sqlite" : "postgres");
}

// "sqlite" or "postgres", for test names.
std::string StoreEngineName(const ::testing::TestParamInfo<StoreEngine>& info);

}  // namespace backend::test

#define SIEGE_STORE_ENGINES(Suite)                                                    \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                            \
                           ::testing::Values(::backend::test::StoreEngine::Sqlite,    \
                                             ::backend::test::StoreEngine::Postgres), \
                           ::backend::test::StoreEngineName)
