// The PostgreSQL engine: a pool of connections; every write transaction runs at READ COMMITTED
// and locks what it reads (the row, or for a missing document an advisory lock on its key), so
// two transactions that read the same document run one after the other. Deadlocks and
// serialisation failures rerun the transaction. Any number of stores (server instances) may
// share one database.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/store/Store.h"

namespace backend::store {

struct PgConnection;

class PostgresStore final : public IStore {
 public:
  // Connects and creates the schema when missing; Unavailable when the server cannot be
  // reached.
  PostgresStore(const std::string& uri, const StoreOptions& options);
  ~PostgresStore() override;

  std::optional<Document> Get(std::string_view collection, std::string_view id) override;
  std::vector<Document> RunQuery(const Query& query) override;
  void Write(const std::function<void(WriteTxn&)>& work) override;
  std::string_view engineName() const override { return "postgres"; }

 private:
  class Lease;

  std::unique_ptr<PgConnection> TakeConnection();
  void ReturnConnection(std::unique_ptr<PgConnection> connection);
  // After a lost connection the idle ones are most likely lost too: they reconnect on use.
  void DropConnection();

  std::string uri_;
  int maxConnections_;
  std::mutex poolMutex_;
  std::condition_variable connectionFree_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  int open_ = 0;
};

}  // namespace backend::store
