/*
 * Wraps one SQLite connection, turning failed calls into backend errors and reusing compiled
 * statements. SqliteDb owns the statements in a cache keyed by SQL text, and Prepare lends one out
 * as a SqliteStatement. The borrower binds parameters from left to right, steps, and reads columns
 * while a row is current; its destructor makes the statement ready for the next use.
 */
#include "backend/store/SqliteDb.h"

#include <mutex>

namespace backend::store {

namespace {

// Dynamic queries repeat, but their texts are not bounded: keep at most this many.
constexpr std::size_t kMaxCachedStatements = 256;

// Memory statistics take a global mutex on every allocation, which caps concurrent reads; they
// can only be switched off before the library initialises.
void ConfigureLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_initialize();
  });
}

// Connections open with extended result codes, whose low byte is the primary code:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
Error::Code CodeFor(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
      return Error::Code::Unavailable;
    case SQLITE_TOOBIG:
      return Error::Code::TooLarge;
    default:
      return Error::Code::Internal;
  }
}

}  // namespace

// The connection's message describes its latest call, so call this before using `db` again.
void ThrowSqlite(sqlite3* db, int rc, std::string_view what) {
  std::string message = "sqlite: ";
  message += what;
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw Error(CodeFor(rc), message);
}

// Without the reset, a statement left in mid-result would keep its read transaction open. A reset
// alone keeps the old bindings, so they are cleared separately.
SqliteStatement::~SqliteStatement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

SqliteStatement& SqliteStatement::Bind(std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not outlive the call.
  const int rc =
      sqlite3_bind_text64(stmt_, next_++, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK)
    ThrowSqlite(sqlite3_db_handle(stmt_), rc, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(std::int64_t number) {
  const int rc = sqlite3_bind_int64(stmt_, next_++, number);
  if (rc != SQLITE_OK)
    ThrowSqlite(sqlite3_db_handle(stmt_), rc, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindScalar(const Scalar& scalar) {
  int rc = SQLITE_OK;
  const int index = next_++;
  // SQLite has no boolean type, so true and false are stored as 1 and 0.
  if (const auto* b = std::get_if<bool>(&scalar))
    rc = sqlite3_bind_int64(stmt_, index, *b ? 1 : 0);
  else if (const auto* i = std::get_if<std::int64_t>(&scalar))
    rc = sqlite3_bind_int64(stmt_, index, *i);
  else if (const auto* d = std::get_if<double>(&scalar))
    rc = sqlite3_bind_double(stmt_, index, *d);
  else if (const auto* s = std::get_if<std::string>(&scalar))
    rc = sqlite3_bind_text64(stmt_, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  else
    rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK)
    ThrowSqlite(sqlite3_db_handle(stmt_), rc, "bind");
  return *this;
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW)
    return true;
  if (rc == SQLITE_DONE)
    return false;
  ThrowSqlite(sqlite3_db_handle(stmt_), rc, "step");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

std::int64_t SqliteStatement::Integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::Text(int column) const {
  // Fetch the text before its size: the first call may convert the value, and the size then counts
  // the UTF-8 bytes. A NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

SqliteDb::SqliteDb(const std::string& path, bool create) {
  ConfigureLibraryOnce();
  // No SQLITE_OPEN_URI: the path is always a plain file name.
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle. Its message must be copied before the close,
    // and the close must happen here because a throwing constructor never reaches the destructor.
    std::string message =
        "sqlite: cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw Error(Error::Code::Unavailable, message);
  }
}

SqliteDb::~SqliteDb() {
  // Statements go first, since sqlite3_close_v2 keeps the connection alive until the last one is
  // finalised.
  for (auto& [sql, stmt] : statements_)
    sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

void SqliteDb::Exec(const std::string& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw Error(CodeFor(rc), "sqlite: " + message);
  }
}

// Equal text returns the same underlying statement, so finish with one SqliteStatement before
// preparing its text again.
SqliteStatement SqliteDb::Prepare(const std::string& sql) {
  if (auto found = statements_.find(sql); found != statements_.end())
    return SqliteStatement(found->second);
  // The whole cache is dropped at once: the 257th distinct text finalises the other 256. No
  // SqliteStatement may still be in use then, as its pointer would dangle.
  if (statements_.size() >= kMaxCachedStatements) {
    for (auto& [text, stmt] : statements_)
      sqlite3_finalize(stmt);
    statements_.clear();
  }
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK)
    ThrowSqlite(db_, rc, "prepare");
  statements_.emplace(sql, stmt);
  return SqliteStatement(stmt);
}

}  // namespace backend::store
