// Durable storage of documents behind one interface, on SQLite (one node, the embedded game)
// or PostgreSQL (any number of server instances). Collections whose names begin with "_" hold
// the service's own records (accounts, presence leases, function results); the service never
// lets a client name them.
//
// Every method is thread-safe and may block; failures throw backend::Error (Unavailable when
// the database cannot be reached, Internal otherwise).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol/Value.h"

namespace backend {

// One read-write transaction. Reads see the transaction's own writes. On SQLite every write
// transaction runs on the one writer connection, in the order they were submitted; on
// PostgreSQL a Get locks the row it read (or, for a missing document, its key) until commit.
class WriteTxn {
 public:
  virtual ~WriteTxn() = default;

  virtual std::optional<Document> Get(std::string_view collection, std::string_view id) = 0;
  virtual std::vector<Document> RunQuery(const Query& query) = 0;
  // Stores `fields` as the whole document with `version` and `updateTime`.
  virtual void Put(std::string_view collection, std::string_view id, const Fields& fields,
                   std::int64_t version, Timestamp updateTime) = 0;
  virtual void Delete(std::string_view collection, std::string_view id) = 0;
  // In one statement where the engine allows it: when the document is stored with
  // `expectedVersion`, replaces the fields of `patch` (keeping the others), sets the version
  // to expectedVersion + 1 and the update time, and answers true; otherwise changes nothing
  // and answers false.
  virtual bool MergeIfVersion(std::string_view collection, std::string_view id,
                              std::int64_t expectedVersion, const Fields& patch,
                              Timestamp updateTime) = 0;
};

class IStore {
 public:
  virtual ~IStore() = default;

  // A committed document, read without a transaction (SQLite: from a pool of reader
  // connections).
  virtual std::optional<Document> Get(std::string_view collection, std::string_view id) = 0;
  virtual std::vector<Document> RunQuery(const Query& query) = 0;

  // Runs `work` in one read-write transaction and commits it durably; an exception thrown by
  // `work` rolls everything back and is rethrown. A serialisation failure of the engine (a
  // PostgreSQL deadlock or serialisation error) reruns `work` from the start, so `work` must
  // have no effect outside the transaction.
  virtual void Write(const std::function<void(WriteTxn&)>& work) = 0;

  // "sqlite" or "postgres".
  virtual std::string_view engineName() const = 0;
};

struct StoreOptions {
  // SQLite: the synchronous mode of the writer connection ("FULL" is durable on power loss,
  // "NORMAL" only on a process crash). PostgreSQL commits are always durable.
  std::string sqliteSynchronous = "FULL";
  int sqliteReaders = 4;
  int postgresConnections = 16;
};

// Opens (creating when needed) the store named by `url`: "sqlite:PATH" (":memory:" is not
// allowed: readers and the writer must share the file) or "postgres:URI" /
// "postgresql://…". InvalidArgument for any other form.
std::unique_ptr<IStore> OpenStore(const std::string& url, const StoreOptions& options = {});

}  // namespace backend
