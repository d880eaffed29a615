/*
 * Gives each backend test an empty database on the engine named by its parameter and removes it
 * afterwards. SetUp prepares a temporary directory or reads the cluster URI, lets NewEmptyDatabase
 * build the URL and then opens the store on it. PostgreSQL tests share one cluster and are kept
 * apart by a schema each, whose name also serves as application name so that a test's own
 * connections can be found. TearDown closes the store before it removes files and schemas.
 */
#include "backend/StoreFixture.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <unistd.h>

#include <pqxx/pqxx>

namespace backend::test {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The process id separates test programs running at once, the counter separates calls within one,
// and the random part guards against leftovers of an earlier process with the same id.
std::string UniqueSuffix() {
  static std::atomic<int> counter{0};
  std::random_device random;
  return std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(random() % 1000000);
}

// The cluster URI with the schema first on the search path; the connections carry the schema
// as their application name.
std::string WithSearchPath(const std::string& uri, const std::string& schema) {
  // Without "://" the text is a libpq keyword/value string, where settings are separated by
  // spaces.
  if (uri.find("://") == std::string::npos)
    return uri + " options='-csearch_path=" + schema + "' application_name=" + schema;
  const char separator = uri.find('?') == std::string::npos ? '?' : '&';
  // Inside a URI parameter the = of the option is written %3D, since a plain one separates a
  // parameter's name from its value.
  return uri + separator + "options=-csearch_path%3D" + schema + "&application_name=" + schema;
}

}  // namespace

void StoreTest::SetUp() {
  if (GetParam() == StoreEngine::Sqlite) {
    const auto dir = std::filesystem::temp_directory_path() / ("siege-store-" + UniqueSuffix());
    std::filesystem::create_directories(dir);
    tempDir_ = dir.string();
    // Needs tempDir_, which is why the directory is made and stored first.
    url_ = NewEmptyDatabase();
  } else {
    if (Env("SIEGE_TEST_POSTGRES") == "off")
      GTEST_SKIP() << "PostgreSQL cases are off (SIEGE_TEST_POSTGRES=off)";
    postgresUri_ = Env("SIEGE_TEST_POSTGRES_URI");
    if (postgresUri_.empty())
      FAIL() << "SIEGE_TEST_POSTGRES_URI is not set: start the test cluster with "
                "`scripts/pg-test-cluster.sh start` and export "
                "SIEGE_TEST_POSTGRES_URI=$(scripts/pg-test-cluster.sh uri), or set "
                "SIEGE_TEST_POSTGRES=off to skip the PostgreSQL cases";
    try {
      url_ = NewEmptyDatabase();
    } catch (const std::exception& e) {
      FAIL() << "cannot reach the PostgreSQL test cluster at SIEGE_TEST_POSTGRES_URI (" << e.what()
             << "); start it with `scripts/pg-test-cluster.sh start`";
    }
  }
  store_ = OpenStore(url_);
}

std::string StoreTest::NewEmptyDatabase() {
  if (GetParam() == StoreEngine::Sqlite)
    return "sqlite:" +
           (std::filesystem::path(tempDir_) / ("store-" + UniqueSuffix() + ".db")).string();
  const std::string schema = "siege_test_" + UniqueSuffix();
  pqxx::connection admin(postgresUri_);
  pqxx::nontransaction(admin).exec0("CREATE SCHEMA " + schema);
  // Recorded only after the creation succeeded, so TearDown drops just the schemas that exist.
  postgresSchemas_.push_back(schema);
  return "postgres:" + WithSearchPath(postgresUri_, schema);
}

void StoreTest::TearDown() {
  store_.reset();
  if (!tempDir_.empty()) {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
  }
  // Empty for SQLite, and also when SetUp skipped or failed before creating a schema.
  for (const std::string& schema : postgresSchemas_) {
    try {
      pqxx::connection admin(postgresUri_);
      pqxx::nontransaction(admin).exec0("DROP SCHEMA " + schema + " CASCADE");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot drop the test schema " << schema << ": " << e.what();
    }
  }
}

std::unique_ptr<IStore> StoreTest::OpenAnother(const StoreOptions& options) const {
  return OpenStore(url_, options);
}

void StoreTest::TerminatePostgresConnections() const {
  pqxx::connection admin(postgresUri_);
  // The admin connection uses the plain cluster URI, without the schema as application name, so it
  // does not match the filter and end itself.
  pqxx::nontransaction(admin).exec_params(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1",
      postgresSchemas_.front());
}

std::string StoreEngineName(const ::testing::TestParamInfo<StoreEngine>& info) {
  return info.param == StoreEngine::Sqlite ? "sqlite" : "postgres";
}

}  // namespace backend::test
