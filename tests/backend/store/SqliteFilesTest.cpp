// SQLite files made by earlier versions: opened as they are, their retired indexes dropped.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/store/Store.h"

namespace backend::test {
namespace {

// Builds a database file with plain SQLite calls, opens it through the store to query and change
// it, then inspects the result with plain SQLite again. SqliteFile is the raw connection for the
// first and last step and holds its handle until destruction. The three steps run one after
// another, each closing the file before the next opens it.
class SqliteFile {
 public:
  explicit SqliteFile(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), 0); }
  ~SqliteFile() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // SQLite allocates the message and the caller must free it; freeing null does nothing, so the
    // success path needs no check.
    sqlite3_free(error);
  }
  std::int64_t Integer(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    // -1 stands for no row or a failed statement, which keeps an error apart from a genuine count
    // of 0.
    const std::int64_t value =
        sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(SqliteFilesTest, AFileFromAnEarlierVersionKeepsItsPagesAndDropsRetiredIndexes) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("siege-old-file-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "old.db").string();
  {
    SqliteFile old(path);
    // The page size has to be set before the first table is created and before WAL mode, since
    // SQLite does not change it in a WAL database.
    old.Exec("PRAGMA page_size = 4096");
    old.Exec("PRAGMA journal_mode = WAL");
    old.Exec(
        "CREATE TABLE documents (collection TEXT NOT NULL, id TEXT NOT NULL, version INTEGER NOT "
        "NULL, update_time INTEGER NOT NULL, data TEXT NOT NULL, PRIMARY KEY (collection, id))");
    old.Exec(
        "CREATE INDEX status_by_seed ON documents ((json_extract(data, '$.isInBattle.b')), id) "
        "WHERE collection = 'status'");
    old.Exec(
        "INSERT INTO documents VALUES ('status', 'p', 1, 5, '{\"isInBattle\":{\"b\":false},"
        "\"isOnlineBattleReady\":{\"b\":true},\"state\":{\"s\":\"offline\"},"
        "\"battleRandom\":{\"i\":7}}')");
  }
  {
    std::unique_ptr<IStore> store = OpenStore("sqlite:" + path);
    ASSERT_TRUE(store->Get("status", "p").has_value());
    // The row matches all four filters until the merge sets isInBattle, so the same query finds
    // one document before and none after.
    Query free;
    free.collection = "status";
    free.filters = {{"isInBattle", FilterOp::Equal, false},
                    {"isOnlineBattleReady", FilterOp::Equal, true},
                    {"state", FilterOp::Equal, std::string("offline")},
                    {"battleRandom", FilterOp::GreaterOrEqual, std::int64_t{0}}};
    free.orderBy = OrderBy{"battleRandom", false};
    EXPECT_EQ(store->RunQuery(free).size(), 1u);
    store->Write([](WriteTxn& txn) {
      // Version 1 was put there by the raw INSERT, so the merge shows that the store uses the
      // versions already in the file.
      EXPECT_TRUE(txn.MergeIfVersion("status", "p", 1, {{"isInBattle", true}}, Timestamp{6}));
    });
    EXPECT_TRUE(store->RunQuery(free).empty());
  }
  SqliteFile reopened(path);
  EXPECT_EQ(reopened.Integer("PRAGMA page_size"), 4096);
  EXPECT_EQ(reopened.Integer("SELECT count(*) FROM sqlite_master WHERE name = 'status_by_seed'"),
            0);
  EXPECT_EQ(
      reopened.Integer("SELECT count(*) FROM sqlite_master WHERE name = 'status_free_by_seed'"), 1);
  // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace backend::test
