// The SQLite engine: one file in WAL mode, one writer connection on one writer thread fed by a
// first-in-first-out queue, and a pool of reader connections. The writer commits the
// transactions waiting in the queue together (each inside its own SAVEPOINT, so a failing one
// rolls back alone), which shares one durable commit among them.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/store/SqliteDb.h"
#include "backend/store/Store.h"

namespace backend::store {

class SqliteStore final : public IStore {
 public:
  // Unavailable when the file cannot be opened; InvalidArgument for ":memory:" or an unknown
  // synchronous mode.
  SqliteStore(const std::string& path, const StoreOptions& options);
  ~SqliteStore() override;

  std::optional<Document> Get(std::string_view collection, std::string_view id) override;
  std::vector<Document> RunQuery(const Query& query) override;
  void Write(const std::function<void(WriteTxn&)>& work) override;
  std::string_view engineName() const override { return "sqlite"; }

 private:
  struct Job;
  class Reader;

  void WriterLoop();
  // Runs `jobs` in one transaction; answers the jobs to run again because the engine dropped
  // the transaction under them.
  std::vector<Job*> CommitGroup(const std::vector<Job*>& jobs);
  // Copies the write-ahead log into the database on a connection of its own, so commits do not
  // wait for it; the writer checkpoints itself only when the log outgrows its cap.
  void CheckpointLoop();
  static int OnWalCommit(void* store, sqlite3* db, const char* schema, int frames);

  std::unique_ptr<SqliteDb> TakeReader();
  void ReturnReader(std::unique_ptr<SqliteDb> reader);

  std::unique_ptr<SqliteDb> writer_;

  std::mutex readersMutex_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<SqliteDb>> readers_;

  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread writerThread_;

  std::unique_ptr<SqliteDb> checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWanted_;
  int checkpointFrames_ = 0;  // set before the writer starts
  int maxLogFrames_ = 0;
  bool checkpointDue_ = false;
  bool checkpointStopping_ = false;
  std::thread checkpointThread_;
};

}  // namespace backend::store
