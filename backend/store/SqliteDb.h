// One SQLite connection with a cache of its prepared statements. Used by one thread at a time.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/store/StoredValue.h"

namespace backend::store {

// A prepared statement taken from the cache; reset and unbound when it goes out of scope.
class SqliteStatement {
 public:
  explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  SqliteStatement& Bind(std::string_view text);
  SqliteStatement& Bind(std::int64_t number);
  SqliteStatement& BindScalar(const Scalar& scalar);

  // True while there is a row; throws on failure.
  bool Step();
  void Run();  // steps to the end

  std::int64_t Integer(int column) const;
  std::string Text(int column) const;

 private:
  sqlite3_stmt* stmt_;
  int next_ = 1;
};

class SqliteDb {
 public:
  // Opens (creating when `create`) the database file; Unavailable when it cannot be opened.
  SqliteDb(const std::string& path, bool create);
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;
  ~SqliteDb();

  // Runs statements without parameters.
  void Exec(const std::string& sql);
  // The cached statement for `sql`.
  SqliteStatement Prepare(const std::string& sql);
  bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
  int Changes() const { return sqlite3_changes(db_); }
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Throws the backend::Error for a failed SQLite call.
[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, std::string_view what);

}  // namespace backend::store
