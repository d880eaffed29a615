/*
 * Times plain reads and versioned updates on SQLite and PostgreSQL. Each of the four entry points
 * seeds a fresh table, prepares connections and statements, and then hands RunPhase a lambda, so
 * set-up stays out of the figures. The lambda picks a document from worker and index, runs the
 * statements, copies the JSON out and throws when the row or its version is missing, which
 * RunPhase records as the phase's error. No connection is used by two workers. The PostgreSQL pair
 * drops its schema afterwards; the SQLite pair leaves its file.
 */
#include "RawSqlBaseline.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <pqxx/pqxx>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

std::string DocumentId(int n) {
  return "rival-" + std::to_string(n);
}

std::string StatusJson(int n) {
  return R"({"isInBattle":false,"isOnlineBattleReady":true,"state":"offline","rank":500,)"
         R"("battleRandom":1500,"name":"rival )" +
         std::to_string(n) + R"(","lastBeingAttacked":946684800000000})";
}

std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Spreads the operations of the workers over the documents: worker w's i-th operation.
int DocumentFor(int worker, std::int64_t index, int documents) {
  // Widened to 64 bits before multiplying so that large indexes do not overflow. With 2000
  // documents, worker 2 at index 5 gets (15838 + 5) % 2000 = 1843. Workers walk on from different
  // starting points but can still meet on a document; `documents` must not be zero.
  return static_cast<int>((static_cast<std::int64_t>(worker) * 7919 + index) % documents);
}

// --- SQLite ---------------------------------------------------------------------------------

class SqliteDb {
 public:
  explicit SqliteDb(const std::string& path) {
    // A static, so the call happens once per process, ahead of the first open here: SQLite accepts
    // this setting only before it is initialised. It turns off the memory statistics, which all
    // connections would otherwise update under a common lock.
    static const int memstatusOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memstatusOff;  // refused when the library is already initialised; harmless then
    // NOMUTEX drops the connection's own lock, so a connection and its statements must not be used
    // by two threads at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // A failed open usually still yields a handle, which holds the message and must be closed
      // here because the destructor does not run after a throwing constructor. The message is
      // copied before the close.
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("sqlite open " + path + ": " + message);
    }
    // Waits up to five seconds for another connection's lock instead of failing at once as busy.
    sqlite3_busy_timeout(db_, 5000);
  }
  ~SqliteDb() { sqlite3_close_v2(db_); }
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      // SQLite allocated the message, so it is copied first and then released with its own
      // function.
      sqlite3_free(error);
      throw std::runtime_error("sqlite: " + message + " in " + sql);
    }
  }
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteDb& db, const char* sql) : db_(db) {
    // The persistent flag tells SQLite the statement will be kept and reused many times. The
    // statement refers to the SqliteDb, which must outlive it.
    if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db.handle()));
  }
  ~SqliteStatement() { sqlite3_finalize(statement_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, since callers bind temporaries that are gone
    // before Step runs. Parameter indexes start at 1, column indexes at 0.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  SqliteStatement& Bind(int index, std::int64_t number) {
    sqlite3_bind_int64(statement_, index, number);
    return *this;
  }
  // One step: true while it yields a row.
  bool Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
      return true;
    if (rc != SQLITE_DONE)
      throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_.handle()));
    return false;
  }
  // Needed before the statement is bound again, because SQLite refuses to bind one that has been
  // stepped and not reset. For a read outside a transaction it also ends the read snapshot.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  std::int64_t Integer(int column) { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) {
    // SQLite's pointer is valid only until the next step or reset, hence the copy. The length is
    // asked for after the text, so it counts the UTF-8 bytes; SQL NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }
  // Counts rows of the connection's latest insert, update or delete, so read it before the next
  // write.
  int Changes() { return sqlite3_changes(db_.handle()); }

 private:
  SqliteDb& db_;
  sqlite3_stmt* statement_ = nullptr;
};

constexpr const char* SQLITE_READ_SQL =
    "SELECT version, update_time, data FROM documents WHERE collection = ?1 AND id = ?2";
// The version test makes the update match no row if the document changed since it was read.
// json('true') stores a JSON boolean; a plain 'true' would become a string.
constexpr const char* SQLITE_LOCK_SQL =
    "UPDATE documents SET data = json_set(data, '$.isInBattle', json('true'), "
    "'$.battleRandom', ?3, '$.lastBeingAttacked', ?4), version = version + 1, "
    "update_time = ?4 WHERE collection = ?1 AND id = ?2 AND version = ?5";

void SeedSqlite(const std::string& path, const RawSetup& setup) {
  std::filesystem::remove(path);
  // The log and shared-memory files belong to the old database and must go with it.
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  SqliteDb db(path);
  // WAL mode is stored in the file and holds for later connections, whereas synchronous applies to
  // this connection only.
  db.Exec("PRAGMA journal_mode=WAL");
  db.Exec("PRAGMA synchronous=FULL");
  db.Exec(
      "CREATE TABLE documents (collection TEXT NOT NULL, id TEXT NOT NULL, version INTEGER NOT "
      "NULL, update_time INTEGER NOT NULL, data TEXT NOT NULL, PRIMARY KEY (collection, id)) "
      "WITHOUT ROWID");
  // One transaction around all the inserts avoids a disk sync for every row.
  db.Exec("BEGIN");
  SqliteStatement insert(db, "INSERT INTO documents VALUES ('status', ?1, 1, ?2, ?3)");
  for (int n = 0; n < setup.documents; ++n) {
    insert.Bind(1, DocumentId(n)).Bind(2, NowMicros()).Bind(3, StatusJson(n)).Step();
    insert.Reset();
  }
  db.Exec("COMMIT");
}

// --- PostgreSQL ------------------------------------------------------------------------------

constexpr const char* PG_SCHEMA = "siege_raw_bench";

void SeedPostgres(const std::string& uri, const RawSetup& setup) {
  pqxx::connection connection(uri);
  pqxx::work txn(connection);
  // Clears a schema left by an interrupted run. PostgreSQL's DDL is transactional, so schema,
  // table and rows appear together at the commit or not at all.
  txn.exec(std::string("DROP SCHEMA IF EXISTS ") + PG_SCHEMA + " CASCADE");
  txn.exec(std::string("CREATE SCHEMA ") + PG_SCHEMA);
  txn.exec(std::string("CREATE TABLE ") + PG_SCHEMA +
           ".documents (collection TEXT NOT NULL, id TEXT NOT NULL, version BIGINT NOT NULL, "
           "update_time BIGINT NOT NULL, data JSONB NOT NULL, PRIMARY KEY (collection, id))");
  for (int n = 0; n < setup.documents; ++n)
    txn.exec_params(std::string("INSERT INTO ") + PG_SCHEMA +
                        ".documents VALUES ('status', $1, 1, $2, $3::jsonb)",
                    DocumentId(n), NowMicros(), StatusJson(n));
  txn.commit();
}

void DropPostgres(const std::string& uri) {
  pqxx::connection connection(uri);
  pqxx::work txn(connection);
  txn.exec(std::string("DROP SCHEMA IF EXISTS ") + PG_SCHEMA + " CASCADE");
  txn.commit();
}

std::unique_ptr<pqxx::connection> PostgresWorker(const std::string& uri) {
  auto connection = std::make_unique<pqxx::connection>(uri);
  // Prepared statements belong to their session, so each connection prepares its own set. The cast
  // to text has the server turn the JSONB back into JSON text.
  connection->prepare("read", std::string("SELECT version, update_time, data::text FROM ") +
                                  PG_SCHEMA + ".documents WHERE collection = $1 AND id = $2");
  connection->prepare("read_for_update",
                      std::string("SELECT version, data::text FROM ") + PG_SCHEMA +
                          ".documents WHERE collection = $1 AND id = $2 FOR UPDATE");
  // The || operator replaces the three top-level keys and keeps the others. Version 1 becomes 2,
  // and only if $5 still matches.
  connection->prepare("lock",
                      std::string("UPDATE ") + PG_SCHEMA +
                          ".documents SET data = data || jsonb_build_object('isInBattle', true, "
                          "'battleRandom', $3::bigint, 'lastBeingAttacked', $4::bigint), "
                          "version = version + 1, update_time = $4 "
                          "WHERE collection = $1 AND id = $2 AND version = $5");
  return connection;
}

// Connections opened before the phase starts, one per worker.
std::vector<std::unique_ptr<pqxx::connection>> PostgresWorkers(const std::string& uri, int count) {
  std::vector<std::unique_ptr<pqxx::connection>> connections;
  for (int i = 0; i < count; ++i)
    connections.push_back(PostgresWorker(uri));
  return connections;
}

}  // namespace

PhaseFigures RawSqliteReads(const std::string& path, const RawSetup& setup,
                            const PhaseLimits& limits) {
  SeedSqlite(path, setup);
  // Declared before the statements, so it is destroyed after them and each statement is finalised
  // while its connection is open.
  std::vector<std::unique_ptr<SqliteDb>> readers;
  std::vector<std::unique_ptr<SqliteStatement>> reads;
  for (int w = 0; w < limits.workers; ++w) {
    readers.push_back(std::make_unique<SqliteDb>(path));
    reads.push_back(std::make_unique<SqliteStatement>(*readers.back(), SQLITE_READ_SQL));
  }
  return RunPhase(limits, [&](int worker, std::int64_t index) {
    SqliteStatement& read = *reads[static_cast<std::size_t>(worker)];
    read.Bind(1, std::string("status"))
        .Bind(2, DocumentId(DocumentFor(worker, index, setup.documents)));
    if (!read.Step())
      throw std::runtime_error("raw sqlite read found no document");
    const std::string data = read.Text(2);
    read.Reset();
    // Zero conflicts to report, so the phase's aborted count stays 0.
    return 0;
  });
}

PhaseFigures RawSqliteLocks(const std::string& path, const RawSetup& setup,
                            const PhaseLimits& limits) {
  SeedSqlite(path, setup);
  SqliteDb writer(path);
  // Set again because SeedSqlite's setting ended with its connection.
  writer.Exec("PRAGMA synchronous=FULL");
  // IMMEDIATE takes the write lock at the start, so no other writer can change the version between
  // the read and the update.
  SqliteStatement begin(writer, "BEGIN IMMEDIATE");
  SqliteStatement commit(writer, "COMMIT");
  SqliteStatement read(writer, SQLITE_READ_SQL);
  SqliteStatement lock(writer, SQLITE_LOCK_SQL);
  PhaseLimits oneWriter = limits;
  // The lambda shares one connection and one set of statements, which allows a single thread only,
  // whatever worker count the caller asked for.
  oneWriter.workers = 1;
  return RunPhase(oneWriter, [&](int worker, std::int64_t index) {
    const std::string id = DocumentId(DocumentFor(worker, index, setup.documents));
    begin.Step();
    begin.Reset();
    read.Bind(1, std::string("status")).Bind(2, id);
    if (!read.Step())
      throw std::runtime_error("raw sqlite lock found no document");
    const std::int64_t version = read.Integer(0);
    const std::string data = read.Text(2);
    read.Reset();
    lock.Bind(1, std::string("status")).Bind(2, id).Bind(3, std::int64_t{1500});
    lock.Bind(4, NowMicros()).Bind(5, version).Step();
    // Exactly one row changes when the version matched. The result is kept here and judged after
    // the commit, so a miss does not leave the transaction open.
    const bool locked = lock.Changes() == 1;
    lock.Reset();
    commit.Step();
    commit.Reset();
    if (!locked)
      throw std::runtime_error("raw sqlite lock missed its version");
    return 0;
  });
}

PhaseFigures RawPostgresReads(const std::string& uri, const RawSetup& setup,
                              const PhaseLimits& limits) {
  SeedPostgres(uri, setup);
  auto connections = PostgresWorkers(uri, limits.workers);
  PhaseFigures figures = RunPhase(limits, [&](int worker, std::int64_t index) {
    pqxx::connection& connection = *connections[static_cast<std::size_t>(worker)];
    // Runs the query in autocommit, sparing the round trips of BEGIN and COMMIT.
    pqxx::nontransaction txn(connection);
    const pqxx::result rows = txn.exec_prepared(
        "read", "status", DocumentId(DocumentFor(worker, index, setup.documents)));
    if (rows.empty())
      throw std::runtime_error("raw postgres read found no document");
    const std::string data = rows[0][2].as<std::string>();
    return 0;
  });
  // Worker sessions end before the schema they used is dropped.
  connections.clear();
  DropPostgres(uri);
  return figures;
}

PhaseFigures RawPostgresLocks(const std::string& uri, const RawSetup& setup,
                              const PhaseLimits& limits) {
  SeedPostgres(uri, setup);
  auto connections = PostgresWorkers(uri, limits.workers);
  PhaseFigures figures = RunPhase(limits, [&](int worker, std::int64_t index) {
    pqxx::connection& connection = *connections[static_cast<std::size_t>(worker)];
    const std::string id = DocumentId(DocumentFor(worker, index, setup.documents));
    // Rolls back on destruction if an exception comes before the commit, which also releases the
    // row lock.
    pqxx::work txn(connection);
    // FOR UPDATE holds the row until the commit. Another worker on the same document waits here
    // and then reads the raised version, so its own update still matches.
    const pqxx::result rows = txn.exec_prepared("read_for_update", "status", id);
    if (rows.empty())
      throw std::runtime_error("raw postgres lock found no document");
    const auto version = rows[0][0].as<std::int64_t>();
    const std::string data = rows[0][1].as<std::string>();
    const pqxx::result updated =
        txn.exec_prepared("lock", "status", id, std::int64_t{1500}, NowMicros(), version);
    txn.commit();
    if (updated.affected_rows() != 1)
      throw std::runtime_error("raw postgres lock missed its version");
    return 0;
  });
  connections.clear();
  DropPostgres(uri);
  return figures;
}

}  // namespace bench
