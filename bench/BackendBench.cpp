// The backend under load: siege-server as a child process on loopback, 64 clients with one
// keep-alive connection each, reading status documents and taking the matchmaking lock as the
// game does, on SQLite (synchronous=FULL) and on PostgreSQL. Beside each figure, the bare SQL
// of the same work on the same engine, measured in the same run, and the ratio between them.
//
// PostgreSQL runs on the cluster at $SIEGE_BENCH_POSTGRES_URI (else $SIEGE_TEST_POSTGRES_URI);
// without one its case is skipped with a message. `--quick` shortens every phase.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <pqxx/pqxx>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchFlags.h"
#include "HttpLoadClient.h"
#include "LoadPhase.h"
#include "RawSqlBaseline.h"
#include "backend/core/Service.h"
#include "backend/protocol/Json.h"
#include "backend/store/Store.h"
#include "support/ServerProcess.h"

namespace {

using namespace std::chrono_literals;

constexpr int CLIENTS = 64;
// Both the number of raw lock workers on PostgreSQL and the number printed beside their figure.
constexpr int POSTGRES_RAW_CONNECTIONS = 16;

// What a figure should reach; 0 leaves that side unchecked.
struct Goal {
  double perSecond = 0.0;
  double p99Ms = 0.0;
};

// One engine's run: where the server and the raw baseline keep their data, and the goals.
struct EngineCase {
  std::string name;
  std::string serverDb;  // siege-server's --db
  Goal reads;
  Goal locks;
  // Printed beside the raw lock figure to say how it was measured.
  std::string rawLockShape;
  // The two runners capture locals of the benchmark function by reference, so an EngineCase must
  // not outlive the function that builds it.
  std::function<bench::PhaseFigures(const bench::PhaseLimits&)> rawReads;
  std::function<bench::PhaseFigures(const bench::PhaseLimits&)> rawLocks;
  int rawLockWorkers = 1;
};

struct Sizes {
  std::chrono::milliseconds phase;
  std::int64_t locksPerClient;  // one fresh defender per lock
};

// With 64 clients the lock phase needs 64 * 25 = 1600 defenders when quick, else 64 * 250 = 16000;
// MeasureServer seeds that many.
Sizes BenchSizes() {
  if (bench::Flags().quick)
    return {1000ms, 25};
  return {3000ms, 250};
}

int Cores() {
  // hardware_concurrency() may answer 0 when the count is unknown; the raw reads need at least one
  // worker.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "siege-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards. The caller
  // removes the directory.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

// An unset variable reads as an empty string, since a std::string cannot be built from null.
std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The first variable that is set and not empty wins, so the bench cluster goes before the test
// cluster.
std::optional<std::string> PostgresUri() {
  for (const char* name : {"SIEGE_BENCH_POSTGRES_URI", "SIEGE_TEST_POSTGRES_URI"})
    if (std::string uri = Getenv(name); !uri.empty())
      return uri;
  return std::nullopt;
}

// `uri` with its search path set to `schema` (a libpq URI or key=value string).
std::string WithSearchPath(const std::string& uri, const std::string& schema) {
  if (uri.find("://") == std::string::npos)
    return uri + " options='-csearch_path=" + schema + "'";
  // Inside a URI the "=" of the option's value is written %3D. The parameter starts with "?", or
  // with "&" when the URI already has parameters.
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
         schema;
}

// Clears whatever an earlier run left, such as defenders already locked, which LockDefender
// refuses. Both statements share one transaction, so a failure between them keeps the old schema.
void RecreateSchema(const std::string& uri, const std::string& schema) {
  pqxx::connection connection(uri);
  pqxx::work txn(connection);
  txn.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
  txn.exec("CREATE SCHEMA " + schema);
  txn.commit();
}

std::string PostgresSetting(const std::string& uri, const std::string& name) {
  pqxx::connection connection(uri);
  pqxx::nontransaction txn(connection);
  // SHOW answers one row with one column.
  return txn.exec("SHOW " + name)[0][0].as<std::string>();
}

// Seeding, reads and locks all name defenders through this, so a number below the seeded count
// leads to a stored document.
std::string DefenderId(std::int64_t n) {
  return "bench-defender-" + std::to_string(n);
}

std::string EmptyFortress() {
  return R"({"CraftItems":[],"MiniCrystals":[]})";
}

// Offline players ready to be matched, seeded through the service before the server starts.
void SeedDefenders(const std::string& db, std::int64_t count) {
  // Declared before the seeders: the threads are destroyed, and so joined, first, and the service
  // they use goes after them.
  backend::Service service(backend::OpenStore(db));
  std::vector<std::jthread> seeders;
  const int threads = 16;
  for (int t = 0; t < threads; ++t)
    seeders.emplace_back([&service, count, t] {
      // Thread t takes t, t + 16, t + 32 and so on, so the threads share out the numbers without
      // overlap: of 1600 defenders, thread 3 seeds 3, 19, up to 1587.
      for (std::int64_t n = t; n < count; n += threads)
        service.SeedRival({.uid = DefenderId(n),
                           .name = "rival " + std::to_string(n),
                           .rank = 500,
                           .craftEntityJson = EmptyFortress(),
                           .levelEntityJson = "{}"});
    });
}

// Puts the body into the message, so the server's own error text shows up with the status.
void Expect(const bench::HttpAnswer& answer, int status, const std::string& what) {
  if (answer.status != status)
    throw std::runtime_error(what + " answered " + std::to_string(answer.status) + ": " +
                             answer.body);
}

// Signs the clients in one after another before any phase starts, so sign-in is not part of the
// figures. A client's place in the vector is the number of the worker that uses it.
std::vector<std::unique_ptr<bench::HttpLoadClient>> SignedInClients(int port) {
  std::vector<std::unique_ptr<bench::HttpLoadClient>> clients;
  for (int i = 0; i < CLIENTS; ++i) {
    auto client = std::make_unique<bench::HttpLoadClient>("127.0.0.1", port);
    const bench::HttpAnswer signIn = client->Send("POST", "/v1/auth/anonymous", "{}");
    Expect(signIn, 200, "sign-in");
    client->SetToken(nlohmann::json::parse(signIn.body).at("token").get<std::string>());
    clients.push_back(std::move(client));
  }
  return clients;
}

// The matchmaking lock as the game takes it: read the status document and its version; while
// it is unlocked, merge the lock fields on that version; rerun on Aborted (5 attempts).
// Answers the conflicts met; the time of each commit request goes to `commitMs`.
int LockDefender(bench::HttpLoadClient& client, const std::string& id,
                 const std::function<void(double)>& commitMs) {
  const std::string path = "/v1/documents/status/" + id;
  // Each attempt reads the document again: an aborted commit means the version read before is
  // stale, and sending it again would only abort again. The answer is 0 when the first attempt
  // succeeds.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const bench::HttpAnswer read = client.Send("GET", path);
    Expect(read, 200, "GET " + path);
    const backend::Document status = backend::DocumentFromJson(nlohmann::json::parse(read.body));
    const auto locked = status.fields.find("isInBattle");
    // A missing field counts as unlocked. A locked defender is an error of the bench itself,
    // because each one is meant to be locked once.
    if (locked != status.fields.end() && locked->second == backend::Value(true))
      throw std::runtime_error(id + " was locked already");
    backend::Write lock;
    lock.kind = backend::WriteKind::Merge;
    lock.collection = "status";
    lock.id = id;
    lock.fields = {{"isInBattle", true}, {"battleRandom", std::int64_t{1500}}};
    // The server fills in this time, so the client sends none.
    lock.transforms = {{.field = "lastBeingAttacked",
                        .kind = backend::FieldTransform::Kind::ServerTimestamp,
                        .by = {}}};
    // Ties the merge to the document just read: if another client has changed it since, the commit
    // answers Aborted instead of overwriting that change.
    lock.precondition.version = status.version;
    const std::string body = backend::WritesToJson({lock}).dump();
    // The clock starts after the body is built, so only the request is timed.
    const auto sent = std::chrono::steady_clock::now();
    const bench::HttpAnswer commit = client.Send("POST", "/v1/commit", body);
    // Recorded before the status is checked, so aborted commits count in the percentiles too.
    commitMs(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    if (commit.status == 200)
      return attempt;
    // Parsing without exceptions: a body that is not JSON gives a discarded value, and the error
    // below still reports the status and the raw body.
    const backend::Error error =
        backend::ErrorFromJson(commit.status, nlohmann::json::parse(commit.body, nullptr, false));
    if (error.code() != backend::Error::Code::Aborted)
      throw std::runtime_error("lock commit answered " + std::to_string(commit.status) + ": " +
                               commit.body);
  }
  throw std::runtime_error("the lock of " + id + " was still aborted after 5 attempts");
}

// siege-server on the engine's database, its log in `dir`; $SIEGE_BENCH_SERVER_ARGS adds flags
// (e.g. "--workers 64") for experiments.
testsupport::ServerProcessOptions ServerOptions(const EngineCase& engine, const std::string& dir) {
  testsupport::ServerProcessOptions options;
  options.db = engine.serverDb;
  options.logPath = dir + "/server-" + engine.name + ".log";
  // Splits at whitespace and knows no quotes, so a single argument cannot contain a space. An
  // unset variable adds nothing.
  std::istringstream extra(Getenv("SIEGE_BENCH_SERVER_ARGS"));
  for (std::string arg; extra >> arg;)
    options.args.push_back(arg);
  return options;
}

struct ServerFigures {
  bench::PhaseFigures reads;
  bench::PhaseFigures locks;
  double commitP50Ms = 0.0;  // the commit request of a lock, without the read before it
  double commitP99Ms = 0.0;
  int serverThreads = 0;
};

// The order matters: seeding closes its own store before the server opens the database, and the
// reads run while every defender is still unlocked. The clients are declared after the server, so
// their connections go away before it does.
ServerFigures MeasureServer(const EngineCase& engine, const std::string& dir, const Sizes& sizes) {
  const std::int64_t defenders = CLIENTS * sizes.locksPerClient;
  SeedDefenders(engine.serverDb, defenders);
  testsupport::ServerProcess server(ServerOptions(engine, dir));
  auto clients = SignedInClients(server.port());

  ServerFigures figures;
  // The core count, not a number asked of the server; $SIEGE_BENCH_SERVER_ARGS may change the real
  // one, which is why RunEngine prints those flags next to it.
  figures.serverThreads = Cores();
  bench::StepLatencies commits(CLIENTS);
  figures.reads = bench::RunPhase(
      {.workers = CLIENTS, .duration = sizes.phase}, [&](int worker, std::int64_t index) {
        // Each worker starts at another place and walks on from there, so the clients do not read
        // the same document in step: with 16000 defenders worker 1 starts at 7919 and worker 3 at
        // 23757 % 16000 = 7757. The remainder keeps the number within the seeded ones however long
        // the phase runs.
        const std::string path =
            "/v1/documents/status/" + DefenderId((worker * 7919 + index) % defenders);
        Expect(clients[static_cast<std::size_t>(worker)]->Send("GET", path), 200, "GET " + path);
        // A read meets no conflicts, while the lock phase answers those LockDefender met.
        return 0;
      });
  // Every worker has a range of its own, so no two clients compete for a defender: at 250 locks
  // each, worker 2 takes 500 to 749 and worker 63 ends at 15999, the last one seeded. An index
  // beyond `perWorker` would run into the next worker's range.
  figures.locks = bench::RunPhase(
      {.workers = CLIENTS, .duration = sizes.phase, .perWorker = sizes.locksPerClient},
      [&](int worker, std::int64_t index) {
        return LockDefender(*clients[static_cast<std::size_t>(worker)],
                            DefenderId(worker * sizes.locksPerClient + index),
                            [&commits, worker](double ms) { commits.Add(worker, ms); });
      });
  figures.commitP50Ms = commits.Percentile(0.50);
  figures.commitP99Ms = commits.Percentile(0.99);
  return figures;
}

// Empty when there is no goal at all. With a goal of 2000/s and 20 ms, a run of 2500/s at a p99 of
// 25 ms reads "goal >= 2000/s, p99 <= 20 ms: MISSED".
std::string GoalText(const Goal& goal, const bench::PhaseFigures& figures) {
  if (goal.perSecond == 0.0 && goal.p99Ms == 0.0)
    return "";
  std::string text = "goal >= " + std::to_string(static_cast<int>(goal.perSecond)) + "/s";
  // A phase that ended in an error misses its goal whatever rate it reached.
  bool met = figures.error.empty() && figures.perSecond >= goal.perSecond;
  if (goal.p99Ms > 0.0) {
    text += ", p99 <= " + std::to_string(static_cast<int>(goal.p99Ms)) + " ms";
    met = met && figures.p99Ms <= goal.p99Ms;
  }
  return text + (met ? ": met" : ": MISSED");
}

void PrintFigure(const char* label, const bench::PhaseFigures& server,
                 const bench::PhaseFigures& raw, const std::string& rawShape, const Goal& goal) {
  // The server's share of the bare SQL rate: 5000/s against 20000/s prints 0.250. It prints 0 when
  // the raw phase has no rate to divide by.
  const double ratio = raw.perSecond > 0.0 ? server.perSecond / raw.perSecond : 0.0;
  std::printf(
      "  %-12s server %9.0f/s  p50 %6.2f ms  p99 %6.2f ms  aborted %lld | raw %9.0f/s  p50 "
      "%6.3f ms  p99 %6.3f ms (%s) | ratio %.3f | %s\n",
      label, server.perSecond, server.p50Ms, server.p99Ms, static_cast<long long>(server.aborted),
      raw.perSecond, raw.p50Ms, raw.p99Ms, rawShape.c_str(), ratio, GoalText(goal, server).c_str());
  // A failure on either side is printed under the same label, below the figures.
  for (const auto* figures : {&server, &raw})
    if (!figures->error.empty())
      std::printf("  %-12s FAILED: %s\n", label, figures->error.c_str());
}

// These go into the benchmark library's own report, so tools comparing runs depend on the names.
// The percentiles of the commit request alone are only printed by RunEngine.
void SetCounters(benchmark::State& state, const ServerFigures& server,
                 const bench::PhaseFigures& rawReads, const bench::PhaseFigures& rawLocks) {
  state.counters["reads_per_s"] = server.reads.perSecond;
  state.counters["reads_p99_ms"] = server.reads.p99Ms;
  state.counters["reads_ratio_to_raw"] = server.reads.perSecond / rawReads.perSecond;
  state.counters["locks_per_s"] = server.locks.perSecond;
  state.counters["locks_p99_ms"] = server.locks.p99Ms;
  state.counters["locks_ratio_to_raw"] = server.locks.perSecond / rawLocks.perSecond;
  state.counters["locks_aborted"] = static_cast<double>(server.locks.aborted);
}

void RunEngine(benchmark::State& state, const EngineCase& engine, const std::string& dir) {
  const Sizes sizes = BenchSizes();
  const bench::PhaseLimits rawReadLimits{.workers = Cores(), .duration = sizes.phase};
  // One worker per core for raw reads, but the engine's own number for raw locks: one on SQLite,
  // POSTGRES_RAW_CONNECTIONS on PostgreSQL.
  const bench::PhaseLimits rawLockLimits{.workers = engine.rawLockWorkers, .duration = sizes.phase};
  bench::PhaseFigures rawReads;
  bench::PhaseFigures rawLocks;
  ServerFigures server;
  // The raw phases come first, before the server is started, so it takes no cores from them. The
  // time the library reports covers seeding and server start as well; the rates to look at are the
  // counters.
  for (auto _ : state) {
    rawReads = engine.rawReads(rawReadLimits);
    rawLocks = engine.rawLocks(rawLockLimits);
    server = MeasureServer(engine, dir, sizes);
  }
  // Stays 0 if the call fails. A high load hints that other programs slowed the run.
  double load[1] = {0.0};
  getloadavg(load, 1);
  std::printf(
      "\nbackend on %s: %d cores (load average %.1f at the end), siege-server with %d I/O "
      "threads by default%s%s, %d keep-alive clients, %lld ms per phase\n",
      engine.name.c_str(), Cores(), load[0], server.serverThreads,
      Getenv("SIEGE_BENCH_SERVER_ARGS").empty() ? "" : " and ",
      Getenv("SIEGE_BENCH_SERVER_ARGS").c_str(), CLIENTS,
      static_cast<long long>(sizes.phase.count()));
  PrintFigure("reads", server.reads, rawReads, std::to_string(Cores()) + " readers, point read",
              engine.reads);
  PrintFigure("lock tx", server.locks, rawLocks, engine.rawLockShape, engine.locks);
  std::printf("  %-12s its commit request alone: p50 %6.2f ms  p99 %6.2f ms\n", "",
              server.commitP50Ms, server.commitP99Ms);
  // Makes the lines appear now even when the output is redirected, where stdout is buffered until
  // full.
  std::fflush(stdout);
  SetCounters(state, server, rawReads, rawLocks);
  // Only a failed server phase marks the benchmark as failed; a missed goal or a failed raw phase
  // is just printed.
  if (!server.reads.error.empty() || !server.locks.error.empty())
    state.SkipWithError("a server phase failed");
}

void BM_BackendSqlite(benchmark::State& state) {
  const std::string dir = MakeTempDir();
  const bench::RawSetup raw;
  // A file beside the server's database, so both are measured on the same file system without
  // sharing any data.
  const std::string rawPath = dir + "/raw.db";
  const EngineCase engine{
      .name = "sqlite",
      .serverDb = "sqlite:" + dir + "/server.db",
      .reads = {.perSecond = 20000},
      .locks = {.perSecond = 2000, .p99Ms = 20},
      .rawLockShape = "1 writer, synchronous=FULL",
      .rawReads =
          [&](const bench::PhaseLimits& l) { return bench::RawSqliteReads(rawPath, raw, l); },
      .rawLocks =
          [&](const bench::PhaseLimits& l) { return bench::RawSqliteLocks(rawPath, raw, l); },
  };
  RunEngine(state, engine, dir);
  std::filesystem::remove_all(dir);
}

void BM_BackendPostgres(benchmark::State& state) {
  const std::optional<std::string> uri = PostgresUri();
  if (!uri) {
    // Reported as a skipped run, so the SQLite case still counts on a machine without a cluster.
    state.SkipWithError(
        "no PostgreSQL cluster: set SIEGE_BENCH_POSTGRES_URI (scripts/pg-test-cluster.sh start "
        "prints one)");
    // After SkipWithError this loop ends without making a pass.
    for (auto _ : state) {
    }
    return;
  }
  const std::string dir = MakeTempDir();
  const std::string schema = "siege_bench_server";
  // Must come before the server's store is opened: with a search path that names only a missing
  // schema, PostgreSQL has nowhere to create the tables.
  RecreateSchema(*uri, schema);
  const bench::RawSetup raw;
  // The server reaches its schema through the search path, while the raw baseline gets the plain
  // URI. The two settings are read from the cluster here because they decide what a commit costs,
  // and the raw lock figure means little without them.
  const EngineCase engine{
      .name = "postgres",
      .serverDb = "postgres:" + WithSearchPath(*uri, schema),
      .reads = {.perSecond = 20000},
      .locks = {.perSecond = 5000},
      .rawLockShape = std::to_string(POSTGRES_RAW_CONNECTIONS) +
                      " connections, fsync=" + PostgresSetting(*uri, "fsync") +
                      ", synchronous_commit=" + PostgresSetting(*uri, "synchronous_commit"),
      .rawReads =
          [&](const bench::PhaseLimits& l) { return bench::RawPostgresReads(*uri, raw, l); },
      .rawLocks =
          [&](const bench::PhaseLimits& l) { return bench::RawPostgresLocks(*uri, raw, l); },
      .rawLockWorkers = POSTGRES_RAW_CONNECTIONS,
  };
  RunEngine(state, engine, dir);
  // A run that stops before this point leaves the schema behind; RecreateSchema drops it at the
  // next start.
  pqxx::connection connection(*uri);
  pqxx::work txn(connection);
  txn.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
  txn.commit();
  std::filesystem::remove_all(dir);
}

}  // namespace

// One iteration, since each phase has its own duration; otherwise the library would choose the
// number of passes itself, each seeding defenders and starting a server again.
BENCHMARK(BM_BackendSqlite)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BackendPostgres)->Iterations(1)->Unit(benchmark::kSecond);
