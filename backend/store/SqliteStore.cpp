#include "backend/store/SqliteStore.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "backend/store/DocumentIndexes.h"
#include "backend/store/QueryPlan.h"
#include "backend/store/QuerySql.h"
#include "backend/store/StoredValue.h"

namespace backend::store {

namespace {

constexpr int kBusyTimeoutMs = 10000;
// Log size after a commit that asks the checkpointer for a pass, and the cap past which the
// writer checkpoints itself (readers can hold a checkpoint back, and the log must not grow
// without bound).
constexpr std::int64_t kCheckpointLogBytes = 4 << 20;
constexpr std::int64_t kMaxLogBytes = 64 << 20;
// Transactions waiting in the queue that one commit takes at most.
constexpr std::size_t kMaxGroup = 128;
// Pages of new files: a lock dirties about seven pages (the status row, its three index
// entries, the lock record and its index), each written whole to the log and synced, so small
// pages mean fewer bytes per commit. Files created before keep their page size.
constexpr int kNewFilePageSize = 2048;

const char* const kSynchronousModes[] = {"OFF", "NORMAL", "FULL", "EXTRA"};

class SqliteDialect final : public SqlDialect {
 public:
  std::string Placeholder(int index, ValueType) const override {
    return "?" + std::to_string(index);
  }

  std::string Member(const std::string& key, bool literal, ValueType type) const override {
    return Extract("json_extract", key, literal, std::string(".") + TypeTag(type));
  }

  std::string IsNullValue(const std::string& key, bool literal) const override {
    return Extract("json_type", key, literal, ".n") + " = 'null'";
  }

  // The stored field is minified JSON such as {"i":500}: its third character is the tag.
  std::string Tag(const std::string& key, bool literal) const override {
    if (literal)
      return "substr(json_extract(data, '$." + Unquote(key) + "'), 3, 1)";
    return "(SELECT substr(value, 3, 1) FROM json_each(data) WHERE key = " + key + ")";
  }

  std::string BoolLiteral(bool value) const override { return value ? "1" : "0"; }

 private:
  static std::string Unquote(const std::string& key) { return key.substr(1, key.size() - 2); }

  // `function`(data, '$.field.member'), or through json_each for a name that cannot be a path.
  static std::string Extract(const char* function, const std::string& key, bool literal,
                             const std::string& member) {
    if (literal)
      return std::string(function) + "(data, '$." + Unquote(key) + member + "')";
    return std::string("(SELECT ") + function + "(value, '$" + member +
           "') FROM json_each(data) WHERE key = " + key + ")";
  }
};

const SqliteDialect kDialect;

std::string CheckedSynchronous(const std::string& mode) {
  std::string upper = mode;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* known : kSynchronousModes)
    if (upper == known)
      return upper;
  throw Error(Error::Code::InvalidArgument, "unknown SQLite synchronous mode: " + mode);
}

// Instances opening a new file together contend for it, and SQLite answers some of those lock
// waits at once (to rule out deadlocks) instead of through the busy timeout.
template <typename F>
void RetryWhileBusy(F&& step) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    try {
      step();
      return;
    } catch (const Error& e) {
      if (e.code() != Error::Code::Unavailable || std::chrono::steady_clock::now() >= deadline)
        throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Readers beside the writer need the write-ahead log; a file system without shared memory
// refuses it.
void SwitchToWal(SqliteDb& db) {
  SqliteStatement mode = db.Prepare("PRAGMA journal_mode = WAL");
  if (!mode.Step() || mode.Text(0) != "wal")
    throw Error(Error::Code::Unavailable, "sqlite: the database cannot use a write-ahead log");
}

std::int64_t PageSize(SqliteDb& db) {
  SqliteStatement pageSize = db.Prepare("PRAGMA page_size");
  return pageSize.Step() ? std::max<std::int64_t>(512, pageSize.Integer(0)) : 4096;
}

void CreateSchema(SqliteDb& db) {
  db.Exec(
      "CREATE TABLE IF NOT EXISTS documents ("
      " collection TEXT NOT NULL,"
      " id TEXT NOT NULL,"
      " version INTEGER NOT NULL,"
      " update_time INTEGER NOT NULL,"
      " data TEXT NOT NULL,"
      " PRIMARY KEY (collection, id))");
  for (const char* retired : RetiredIndexNames())
    db.Exec(std::string("DROP INDEX IF EXISTS ") + retired);
  for (const DocumentIndex& index : GameIndexes())
    db.Exec(CreateIndexSql(index, kDialect));
}

Document ReadRow(const SqliteStatement& row, std::string_view collection) {
  Document document;
  document.collection = std::string(collection);
  document.id = row.Text(0);
  document.version = row.Integer(1);
  document.updateTime = Timestamp{row.Integer(2)};
  document.fields = DecodeFields(row.Text(3));
  return document;
}

std::optional<Document> GetOn(SqliteDb& db, std::string_view collection, std::string_view id) {
  SqliteStatement get = db.Prepare(
      "SELECT id, version, update_time, data FROM documents WHERE collection = ?1 AND id = ?2");
  get.Bind(collection).Bind(id);
  if (!get.Step())
    return std::nullopt;
  return ReadRow(get, collection);
}

std::vector<Document> RunQueryOn(SqliteDb& db, const Query& query) {
  const QueryPlan plan = PlanQuery(query);
  if (plan.matchesNothing)
    return {};
  const SqlText sql = BuildQuerySql(plan, kDialect);
  SqliteStatement select = db.Prepare(sql.text);
  for (const Scalar& param : sql.params)
    select.BindScalar(param);
  std::vector<Document> documents;
  while (select.Step())
    documents.push_back(ReadRow(select, plan.collection));
  return documents;
}

void PutOn(SqliteDb& db, std::string_view collection, std::string_view id, const Fields& fields,
           std::int64_t version, Timestamp updateTime) {
  const std::string data = EncodeFields(fields);
  db.Prepare(
        "INSERT INTO documents (collection, id, version, update_time, data)"
        " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (collection, id) DO UPDATE SET"
        " version = excluded.version, update_time = excluded.update_time, data = excluded.data")
      .Bind(collection)
      .Bind(id)
      .Bind(version)
      .Bind(updateTime.micros)
      .Bind(data)
      .Run();
}

class SqliteWriteTxn final : public WriteTxn {
 public:
  explicit SqliteWriteTxn(SqliteDb& db) : db_(db) {}

  std::optional<Document> Get(std::string_view collection, std::string_view id) override {
    return GetOn(db_, collection, id);
  }

  std::vector<Document> RunQuery(const Query& query) override { return RunQueryOn(db_, query); }

  void Put(std::string_view collection, std::string_view id, const Fields& fields,
           std::int64_t version, Timestamp updateTime) override {
    PutOn(db_, collection, id, fields, version, updateTime);
  }

  void Delete(std::string_view collection, std::string_view id) override {
    db_.Prepare("DELETE FROM documents WHERE collection = ?1 AND id = ?2")
        .Bind(collection)
        .Bind(id)
        .Run();
  }

  // The writer connection is the only one that writes, so reading and then writing is atomic.
  bool MergeIfVersion(std::string_view collection, std::string_view id,
                      std::int64_t expectedVersion, const Fields& patch,
                      Timestamp updateTime) override {
    std::optional<Document> stored = GetOn(db_, collection, id);
    if (!stored || stored->version != expectedVersion)
      return false;
    for (const auto& [name, value] : patch)
      stored->fields.insert_or_assign(name, value);
    PutOn(db_, collection, id, stored->fields, expectedVersion + 1, updateTime);
    return true;
  }

 private:
  SqliteDb& db_;
};

thread_local bool onWriterThread = false;

}  // namespace

struct SqliteStore::Job {
  const std::function<void(WriteTxn&)>* work = nullptr;
  std::promise<void> done;
};

// Takes a reader for one call and gives it back.
class SqliteStore::Reader {
 public:
  explicit Reader(SqliteStore& store) : store_(store), db_(store.TakeReader()) {}
  ~Reader() { store_.ReturnReader(std::move(db_)); }
  SqliteDb& db() { return *db_; }

 private:
  SqliteStore& store_;
  std::unique_ptr<SqliteDb> db_;
};

SqliteStore::SqliteStore(const std::string& path, const StoreOptions& options) {
  if (path.empty() || path == ":memory:")
    throw Error(Error::Code::InvalidArgument,
                "a SQLite store needs a file: its readers and its writer share it");
  const std::string synchronous = CheckedSynchronous(options.sqliteSynchronous);
  writer_ = std::make_unique<SqliteDb>(path, true);
  writer_->Exec("PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs));
  writer_->Exec("PRAGMA page_size = " + std::to_string(kNewFilePageSize));
  RetryWhileBusy([&] { SwitchToWal(*writer_); });
  writer_->Exec("PRAGMA synchronous = " + synchronous);
  RetryWhileBusy([&] { CreateSchema(*writer_); });
  const int readers = std::max(1, options.sqliteReaders);
  for (int i = 0; i < readers; ++i) {
    auto reader = std::make_unique<SqliteDb>(path, false);
    reader->Exec("PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs));
    reader->Exec("PRAGMA query_only = 1");
    readers_.push_back(std::move(reader));
  }
  checkpointer_ = std::make_unique<SqliteDb>(path, false);
  checkpointer_->Exec("PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs));
  checkpointer_->Exec("PRAGMA synchronous = " + synchronous);
  // Replaces SQLite's automatic checkpoint on the writer.
  const std::int64_t pageSize = PageSize(*writer_);
  checkpointFrames_ = static_cast<int>(kCheckpointLogBytes / pageSize);
  maxLogFrames_ = static_cast<int>(kMaxLogBytes / pageSize);
  sqlite3_wal_hook(writer_->handle(), &SqliteStore::OnWalCommit, this);
  checkpointThread_ = std::thread([this] { CheckpointLoop(); });
  writerThread_ = std::thread([this] { WriterLoop(); });
}

SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  writerThread_.join();
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointWanted_.notify_all();
  checkpointThread_.join();
}

int SqliteStore::OnWalCommit(void* store, sqlite3* db, const char* schema, int frames) {
  auto* self = static_cast<SqliteStore*>(store);
  if (frames >= self->maxLogFrames_) {
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (frames >= self->checkpointFrames_) {
    {
      std::lock_guard lock(self->checkpointMutex_);
      self->checkpointDue_ = true;
    }
    self->checkpointWanted_.notify_one();
  }
  return SQLITE_OK;
}

void SqliteStore::CheckpointLoop() {
  std::unique_lock lock(checkpointMutex_);
  for (;;) {
    checkpointWanted_.wait(lock, [this] { return checkpointStopping_ || checkpointDue_; });
    if (checkpointStopping_)
      return;
    checkpointDue_ = false;
    lock.unlock();
    // Passive: never waits for the writer or the readers; a busy pass is retried after the
    // next commit.
    sqlite3_wal_checkpoint_v2(checkpointer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
    lock.lock();
  }
}

std::unique_ptr<SqliteDb> SqliteStore::TakeReader() {
  std::unique_lock lock(readersMutex_);
  readerFree_.wait(lock, [this] { return !readers_.empty(); });
  std::unique_ptr<SqliteDb> reader = std::move(readers_.back());
  readers_.pop_back();
  return reader;
}

void SqliteStore::ReturnReader(std::unique_ptr<SqliteDb> reader) {
  {
    std::lock_guard lock(readersMutex_);
    readers_.push_back(std::move(reader));
  }
  readerFree_.notify_one();
}

std::optional<Document> SqliteStore::Get(std::string_view collection, std::string_view id) {
  Reader reader(*this);
  return GetOn(reader.db(), collection, id);
}

std::vector<Document> SqliteStore::RunQuery(const Query& query) {
  Reader reader(*this);
  return RunQueryOn(reader.db(), query);
}

void SqliteStore::Write(const std::function<void(WriteTxn&)>& work) {
  if (onWriterThread)
    throw Error(Error::Code::Internal, "a write transaction cannot start another one");
  Job job;
  job.work = &work;
  std::future<void> done = job.done.get_future();
  {
    std::lock_guard lock(queueMutex_);
    if (stopping_)
      throw Error(Error::Code::Unavailable, "the store is closing");
    queue_.push_back(&job);
  }
  queued_.notify_one();
  done.get();
}

void SqliteStore::WriterLoop() {
  onWriterThread = true;
  for (;;) {
    std::vector<Job*> group;
    {
      std::unique_lock lock(queueMutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty())
        return;
      while (!queue_.empty() && group.size() < kMaxGroup) {
        group.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    while (!group.empty())
      group = CommitGroup(group);
  }
}

std::vector<SqliteStore::Job*> SqliteStore::CommitGroup(const std::vector<Job*>& jobs) {
  SqliteDb& db = *writer_;
  try {
    db.Exec("BEGIN IMMEDIATE");
  } catch (...) {
    for (Job* job : jobs)
      job->done.set_exception(std::current_exception());
    return {};
  }
  SqliteWriteTxn txn(db);
  std::vector<Job*> committed;
  // A failed job hears of it only once the group's outcome is stored, so what it reads next
  // already holds the writes of the jobs before it (a rerun after a lost race sees the winner).
  std::vector<std::pair<Job*, std::exception_ptr>> failed;
  auto reportFailures = [&failed] {
    for (auto& [job, error] : failed)
      job->done.set_exception(error);
  };
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Job* job = jobs[i];
    try {
      db.Exec("SAVEPOINT job");
      (*job->work)(txn);
      db.Exec("RELEASE job");
      committed.push_back(job);
    } catch (...) {
      failed.emplace_back(job, std::current_exception());
      if (!db.InTransaction()) {
        reportFailures();
        // The engine rolled the whole transaction back (e.g. out of disk): the others rerun.
        std::vector<Job*> rerun = committed;
        rerun.insert(rerun.end(), jobs.begin() + static_cast<std::ptrdiff_t>(i) + 1, jobs.end());
        return rerun;
      }
      try {
        db.Exec("ROLLBACK TO job");
        db.Exec("RELEASE job");
      } catch (...) {
        // Leaves the transaction to the commit below, which then fails every job.
      }
    }
  }
  try {
    db.Exec("COMMIT");
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (db.InTransaction()) {
      try {
        db.Exec("ROLLBACK");
      } catch (...) {
      }
    }
    for (Job* job : committed)
      job->done.set_exception(error);
    reportFailures();
    return {};
  }
  for (Job* job : committed)
    job->done.set_value();
  reportFailures();
  return {};
}

}  // namespace backend::store
