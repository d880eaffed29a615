#include "backend/store/PostgresStore.h"

#include <charconv>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "backend/store/DocumentIndexes.h"
#include "backend/store/QueryPlan.h"
#include "backend/store/QuerySql.h"
#include "backend/store/StoredValue.h"

namespace backend::store {

namespace {

// Runs of one transaction that a deadlock or a serialisation failure may take.
constexpr int kMaxAttempts = 20;
// Serialises schema creation between instances that start together.
constexpr std::int64_t kSchemaLockKey = 0x5349454745;  // "SIEGE"

class PostgresDialect final : public SqlDialect {
 public:
  std::string Placeholder(int index, ValueType type) const override {
    return "$" + std::to_string(index) + "::" + SqlType(type);
  }

  std::string Member(const std::string& key, bool, ValueType type) const override {
    const std::string text = "(data -> " + key + " ->> '" + TypeTag(type) + "')";
    switch (type) {
      case ValueType::Null:
        return "(data -> " + key + " -> 'n')";
      case ValueType::String:
      case ValueType::Bytes:
        return "(" + text + " COLLATE \"C\")";
      default:
        return "(" + text + "::" + SqlType(type) + ")";
    }
  }

  std::string IsNullValue(const std::string& key, bool) const override {
    return "(data -> " + key + ") = '{\"n\": null}'::jsonb";
  }

  // A stored field prints as {"i": 500}: its third character is the tag.
  std::string Tag(const std::string& key, bool) const override {
    return "substr((data -> " + key + ")::text, 3, 1)";
  }

  std::string BoolLiteral(bool value) const override { return value ? "true" : "false"; }

 private:
  static const char* SqlType(ValueType type) {
    switch (type) {
      case ValueType::Bool:
        return "boolean";
      case ValueType::Integer:
      case ValueType::Timestamp:
        return "bigint";
      case ValueType::Double:
        return "float8";
      default:
        return "text";
    }
  }
};

const PostgresDialect kDialect;

// PostgreSQL text cannot hold NUL characters.
const std::string& CheckedText(const std::string& text, const char* what) {
  if (text.find('\0') != std::string::npos)
    throw Error(Error::Code::InvalidArgument,
                std::string("a ") + what + " must not contain NUL characters");
  return text;
}

std::string ParamText(const Scalar& scalar) {
  if (const auto* b = std::get_if<bool>(&scalar))
    return *b ? "true" : "false";
  if (const auto* i = std::get_if<std::int64_t>(&scalar))
    return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&scalar)) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *d).ptr;
    return std::string(buffer, end);
  }
  if (const auto* s = std::get_if<std::string>(&scalar))
    return CheckedText(*s, "string");
  return "";
}

std::vector<std::string> ParamTexts(const std::vector<Scalar>& params) {
  std::vector<std::string> texts;
  texts.reserve(params.size());
  for (const Scalar& param : params)
    texts.push_back(ParamText(param));
  return texts;
}

Document ReadRow(const pqxx::row& row, std::string_view collection) {
  Document document;
  document.collection = std::string(collection);
  document.id = row[0].as<std::string>();
  document.version = row[1].as<std::int64_t>();
  document.updateTime = Timestamp{row[2].as<std::int64_t>()};
  document.fields = DecodeFields(row[3].c_str());
  return document;
}

// The fixed statements, prepared once per connection (PostgreSQL then parses and plans each
// once instead of on every call).
struct Statement {
  const char* name;
  const char* sql;
};

#define SIEGE_SELECT_DOCUMENT \
  "SELECT id, version, update_time, data::text FROM documents WHERE collection = $1 AND id = $2"

const Statement kGet{"siege_get", SIEGE_SELECT_DOCUMENT};
const Statement kGetForUpdate{"siege_get_for_update", SIEGE_SELECT_DOCUMENT " FOR UPDATE"};
const Statement kLockKey{"siege_lock_key",
                         "SELECT pg_advisory_xact_lock(hashtext($1), hashtext($2))"};
// Every write a transaction queued since its last statement, as a JSON array of
// [collection, id, version, update time, data], in one statement.
const Statement kPutRows{
    "siege_put_rows",
    "INSERT INTO documents (collection, id, version, update_time, data)"
    " SELECT r ->> 0, r ->> 1, (r ->> 2)::bigint, (r ->> 3)::bigint, r -> 4"
    " FROM jsonb_array_elements($1::jsonb) AS r"
    " ON CONFLICT (collection, id) DO UPDATE SET"
    " version = EXCLUDED.version, update_time = EXCLUDED.update_time, data = EXCLUDED.data"};
const Statement kDelete{"siege_delete", "DELETE FROM documents WHERE collection = $1 AND id = $2"};
const Statement kMergeIfVersion{
    "siege_merge_if_version",
    "UPDATE documents SET data = data || $3::jsonb, version = version + 1,"
    " update_time = $4 WHERE collection = $1 AND id = $2 AND version = $5"};

#undef SIEGE_SELECT_DOCUMENT

const Statement* const kStatements[] = {&kGet,     &kGetForUpdate, &kLockKey,
                                        &kPutRows, &kDelete,       &kMergeIfVersion};

std::optional<Document> GetWith(pqxx::transaction_base& tx, const Statement& statement,
                                std::string_view collection, std::string_view id) {
  const std::string c(collection), i(id);
  const pqxx::result rows =
      tx.exec_prepared(statement.name, CheckedText(c, "collection"), CheckedText(i, "id"));
  if (rows.empty())
    return std::nullopt;
  return ReadRow(rows[0], collection);
}

// A JSON string of `text`; InvalidArgument when it is not UTF-8, as PostgreSQL would answer.
std::string JsonText(const std::string& text, const char* what) {
  try {
    return nlohmann::json(CheckedText(text, what)).dump();
  } catch (const nlohmann::json::exception&) {
    throw Error(Error::Code::InvalidArgument, std::string("a ") + what + " must be UTF-8");
  }
}

std::vector<Document> RunQueryWith(pqxx::transaction_base& tx, const Query& query) {
  const QueryPlan plan = PlanQuery(query);
  if (plan.matchesNothing)
    return {};
  CheckedText(plan.collection, "collection");
  const SqlText sql = BuildQuerySql(plan, kDialect);
  const std::vector<std::string> params = ParamTexts(sql.params);
  const pqxx::result rows = tx.exec_params(sql.text, pqxx::prepare::make_dynamic_params(params));
  std::vector<Document> documents;
  documents.reserve(rows.size());
  for (const pqxx::row& row : rows)
    documents.push_back(ReadRow(row, plan.collection));
  return documents;
}

// Rethrows a failure of the database as a backend::Error.
[[noreturn]] void ThrowAsError(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error&) {
    throw;
  } catch (const pqxx::broken_connection& e) {
    throw Error(Error::Code::Unavailable, std::string("postgres: connection lost: ") + e.what());
  } catch (const pqxx::in_doubt_error& e) {
    throw Error(Error::Code::Unavailable,
                std::string("postgres: the commit's outcome is unknown: ") + e.what());
  } catch (const pqxx::statement_completion_unknown& e) {
    throw Error(Error::Code::Unavailable, std::string("postgres: ") + e.what());
  } catch (const pqxx::transaction_rollback& e) {
    throw Error(Error::Code::Aborted, std::string("postgres: too much contention: ") + e.what());
  } catch (const pqxx::data_exception& e) {
    throw Error(Error::Code::InvalidArgument, std::string("postgres: ") + e.what());
  } catch (const pqxx::sql_error& e) {
    const std::string state = e.sqlstate();
    // 08: connection exceptions, 57: the server shutting down or cancelling.
    const bool unavailable = state.rfind("08", 0) == 0 || state.rfind("57", 0) == 0;
    throw Error(unavailable ? Error::Code::Unavailable : Error::Code::Internal,
                std::string("postgres: ") + e.what());
  } catch (const pqxx::failure& e) {
    throw Error(Error::Code::Internal, std::string("postgres: ") + e.what());
  }
}

bool IsConnectionLost(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const pqxx::broken_connection&) {
    return true;
  } catch (const pqxx::sql_error& e) {
    const std::string state = e.sqlstate();
    return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0;
  } catch (...) {
    return false;
  }
}

bool IsRetryable(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const pqxx::statement_completion_unknown&) {
    return false;
  } catch (const pqxx::transaction_rollback&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Writes wait in the transaction until its next statement or its commit, which sends them all
// in one round trip: a lock (read the status, write it and the lock record) is then BEGIN, the
// read, one write and COMMIT.
class PostgresWriteTxn final : public WriteTxn {
 public:
  explicit PostgresWriteTxn(pqxx::work& tx) : tx_(tx) {}

  std::optional<Document> Get(std::string_view collection, std::string_view id) override {
    return Guarded([&] {
      if (auto locked = GetWith(tx_, kGetForUpdate, collection, id))
        return locked;
      // Absent: lock its key, so a concurrent reader of the same absence waits for this
      // transaction, then look again (a creator may have committed meanwhile).
      const std::string c(collection), i(id);
      tx_.exec_prepared(kLockKey.name, c, i);
      return GetWith(tx_, kGetForUpdate, collection, id);
    });
  }

  std::vector<Document> RunQuery(const Query& query) override {
    return Guarded([&] { return RunQueryWith(tx_, query); });
  }

  void Put(std::string_view collection, std::string_view id, const Fields& fields,
           std::int64_t version, Timestamp updateTime) override {
    const std::string c(collection), i(id);
    std::string row = "[" + JsonText(c, "collection") + "," + JsonText(i, "id") + "," +
                      std::to_string(version) + "," + std::to_string(updateTime.micros) + "," +
                      EncodeFields(fields) + "]";
    pending_.push_back({{c, i}, std::move(row)});
  }

  void Delete(std::string_view collection, std::string_view id) override {
    const std::string c(collection), i(id);
    CheckedText(c, "collection");
    CheckedText(i, "id");
    pending_.push_back({{c, i}, std::nullopt});
  }

  bool MergeIfVersion(std::string_view collection, std::string_view id,
                      std::int64_t expectedVersion, const Fields& patch,
                      Timestamp updateTime) override {
    return Guarded([&] {
      const std::string c(collection), i(id);
      const pqxx::result updated = tx_.exec_prepared(
          kMergeIfVersion.name, CheckedText(c, "collection"), CheckedText(i, "id"),
          EncodeFields(patch), updateTime.micros, expectedVersion);
      return updated.affected_rows() == 1;
    });
  }

  // Sends the waiting writes; before the commit.
  void Flush() {
    Guarded([] { return 0; });
  }

  // The first database failure, even when the work caught it: the transaction is dead then.
  const std::exception_ptr& failure() const { return failure_; }

 private:
  using Key = std::pair<std::string, std::string>;
  struct PendingWrite {
    Key key;
    std::optional<std::string> row;  // none: a delete
  };

  // Runs `statement` after the waiting writes, which a read must see.
  template <typename F>
  auto Guarded(F&& statement) -> decltype(statement()) {
    if (failure_)
      std::rethrow_exception(failure_);
    try {
      SendPending();
      return statement();
    } catch (const pqxx::failure&) {
      failure_ = std::current_exception();
      throw;
    }
  }

  // In order; a run of puts is one statement, where a later put of a key replaces an earlier
  // one (one INSERT may not change a row twice).
  void SendPending() {
    std::vector<PendingWrite> pending;
    pending.swap(pending_);
    std::map<Key, const std::string*> puts;
    auto sendPuts = [&] {
      if (puts.empty())
        return;
      std::string rows = "[";
      for (const auto& [key, row] : puts)
        rows += (rows.size() > 1 ? "," : "") + *row;
      rows += "]";
      tx_.exec_prepared(kPutRows.name, rows);
      puts.clear();
    };
    for (const PendingWrite& write : pending) {
      if (write.row) {
        puts.insert_or_assign(write.key, &*write.row);
        continue;
      }
      puts.erase(write.key);
      sendPuts();
      tx_.exec_prepared(kDelete.name, write.key.first, write.key.second);
    }
    sendPuts();
  }

  pqxx::work& tx_;
  std::vector<PendingWrite> pending_;
  std::exception_ptr failure_;
};

void CreateSchema(pqxx::connection& connection) {
  pqxx::work tx(connection);
  tx.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLockKey);
  tx.exec(
      "CREATE TABLE IF NOT EXISTS documents ("
      " collection text COLLATE \"C\" NOT NULL,"
      " id text COLLATE \"C\" NOT NULL,"
      " version bigint NOT NULL,"
      " update_time bigint NOT NULL,"
      " data jsonb NOT NULL,"
      " PRIMARY KEY (collection, id))");
  for (const char* retired : RetiredIndexNames())
    tx.exec(std::string("DROP INDEX IF EXISTS ") + retired);
  for (const DocumentIndex& index : GameIndexes())
    tx.exec(CreateIndexSql(index, kDialect));
  tx.commit();
}

void Backoff(int attempt) {
  thread_local std::minstd_rand random(std::random_device{}());
  const int limit = 1 << std::min(attempt + 1, 8);
  std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % limit));
}

thread_local bool inWriteTxn = false;
// Connections this thread holds: a thread that already holds one never waits for another (a
// read of the store inside a write transaction), which would deadlock a full pool.
thread_local int heldConnections = 0;

}  // namespace

struct PgConnection {
  explicit PgConnection(const std::string& uri) : connection(uri) {
    // Prepared on first use, on this connection.
    for (const Statement* statement : kStatements)
      connection.prepare(statement->name, statement->sql);
  }
  pqxx::connection connection;
};

// A connection taken from the pool for one call; dropped instead of returned when it was lost.
class PostgresStore::Lease {
 public:
  explicit Lease(PostgresStore& store) : store_(store), connection_(store.TakeConnection()) {
    ++heldConnections;
  }
  ~Lease() {
    --heldConnections;
    if (lost_)
      store_.DropConnection();
    else
      store_.ReturnConnection(std::move(connection_));
  }
  pqxx::connection& connection() { return connection_->connection; }
  void MarkLost() {
    lost_ = true;
    connection_.reset();
  }

  // Runs `call`; failures of the database become backend::Error.
  template <typename F>
  auto Run(F&& call) {
    try {
      return call(connection_->connection);
    } catch (const pqxx::failure&) {
      const std::exception_ptr failure = std::current_exception();
      if (IsConnectionLost(failure))
        MarkLost();
      ThrowAsError(failure);
    }
  }

 private:
  PostgresStore& store_;
  std::unique_ptr<PgConnection> connection_;
  bool lost_ = false;
};

PostgresStore::PostgresStore(const std::string& uri, const StoreOptions& options)
    : uri_(uri), maxConnections_(std::max(1, options.postgresConnections)) {
  Lease lease(*this);
  lease.Run([](pqxx::connection& connection) {
    CreateSchema(connection);
    return 0;
  });
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PgConnection> PostgresStore::TakeConnection() {
  {
    std::unique_lock lock(poolMutex_);
    connectionFree_.wait(
        lock, [this] { return !idle_.empty() || open_ < maxConnections_ || heldConnections > 0; });
    if (!idle_.empty()) {
      std::unique_ptr<PgConnection> connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    ++open_;
  }
  try {
    return std::make_unique<PgConnection>(uri_);
  } catch (const std::exception& e) {
    DropConnection();
    // The message never repeats the URI, which may carry a password.
    throw Error(Error::Code::Unavailable, std::string("postgres: cannot connect: ") + e.what());
  }
}

void PostgresStore::ReturnConnection(std::unique_ptr<PgConnection> connection) {
  {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(connection));
  }
  connectionFree_.notify_one();
}

void PostgresStore::DropConnection() {
  std::vector<std::unique_ptr<PgConnection>> lost;
  {
    std::lock_guard lock(poolMutex_);
    --open_;
    open_ -= static_cast<int>(idle_.size());
    lost.swap(idle_);
  }
  connectionFree_.notify_all();
}

std::optional<Document> PostgresStore::Get(std::string_view collection, std::string_view id) {
  Lease lease(*this);
  return lease.Run([&](pqxx::connection& connection) {
    pqxx::nontransaction tx(connection);
    return GetWith(tx, kGet, collection, id);
  });
}

std::vector<Document> PostgresStore::RunQuery(const Query& query) {
  Lease lease(*this);
  return lease.Run([&](pqxx::connection& connection) {
    pqxx::nontransaction tx(connection);
    return RunQueryWith(tx, query);
  });
}

void PostgresStore::Write(const std::function<void(WriteTxn&)>& work) {
  if (inWriteTxn)
    throw Error(Error::Code::Internal, "a write transaction cannot start another one");
  struct Scope {
    Scope() { inWriteTxn = true; }
    ~Scope() { inWriteTxn = false; }
  } scope;
  for (int attempt = 1;; ++attempt) {
    Lease lease(*this);
    std::exception_ptr failure;
    try {
      pqxx::work tx(lease.connection());
      PostgresWriteTxn txn(tx);
      work(txn);
      if (!txn.failure())
        txn.Flush();
      failure = txn.failure();
      if (!failure) {
        tx.commit();
        return;
      }
    } catch (const pqxx::failure&) {
      failure = std::current_exception();
    }
    if (IsRetryable(failure) && attempt < kMaxAttempts) {
      Backoff(attempt);
      continue;
    }
    if (IsConnectionLost(failure))
      lease.MarkLost();
    ThrowAsError(failure);
  }
}

}  // namespace backend::store
