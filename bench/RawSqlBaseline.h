// The bare SQL of what the backend does per request, straight on sqlite3 and libpqxx, so the
// server's figures can be read as a ratio to what the engine itself allows on this machine.
// The table has the store's shape: one row per document (collection, id, version, update
// time, JSON data); rows are "status" documents of players ready to be matched.
#pragma once

#include <string>

#include "LoadPhase.h"

namespace bench {

struct RawSetup {
  int documents = 2000;
};

// A point read of one document by collection and id, one reader connection per worker.
PhaseFigures RawSqliteReads(const std::string& path, const RawSetup& setup,
                            const PhaseLimits& limits);
// The lock transaction (read the document and its version, then write the lock fields on
// that version), on one writer connection with synchronous=FULL, one transaction at a time.
PhaseFigures RawSqliteLocks(const std::string& path, const RawSetup& setup,
                            const PhaseLimits& limits);

// The same on PostgreSQL (`uri` in libpq form), one connection per worker, durable commits;
// the table lives in a schema of its own, dropped at the end.
PhaseFigures RawPostgresReads(const std::string& uri, const RawSetup& setup,
                              const PhaseLimits& limits);
PhaseFigures RawPostgresLocks(const std::string& uri, const RawSetup& setup,
                              const PhaseLimits& limits);

}  // namespace bench
