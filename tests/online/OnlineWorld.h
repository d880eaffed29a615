// Test fixture: a headless engine whose loop finishes backend tasks, and a backend world of
// players. The same cases run on every kind of world; the test's player is the current
// backend.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <pqxx/pqxx>

#include "backend/core/Service.h"
#include "backend/store/Store.h"
#include "online/FirestoreAPI.h"
#include "online/StatusDoc.h"
#include "online/UserDoc.h"
#include "platform/Backend.h"
#include "platform/EngineSetup.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/backend/RemoteBackend.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ServerProcess.h"
#include "support/TaskLoop.h"
#include "tests/online/CoreBackend.h"

// Core: every player straight on the service core. Embedded: the test's player on the game's
// embedded backend (its worker thread, tasks finished by the loop), the others on the core
// over the same database file. Remote: every player a remote backend of one siege-server on
// SQLite; RemotePostgres the same on a schema of its own in the PostgreSQL test cluster named
// by SIEGE_TEST_POSTGRES_URI (without it the case fails, unless SIEGE_TEST_POSTGRES=off skips
// it).
enum class WorldKind { Core, Embedded, Remote, RemotePostgres };

inline std::string WorldName(const ::testing::TestParamInfo<WorldKind>& info) {
  switch (info.param) {
    case WorldKind::Core:
      return "Core";
    case WorldKind::Embedded:
      return "Embedded";
    case WorldKind::Remote:
      return "Remote";
    case WorldKind::RemotePostgres:
      return "RemotePostgres";
  }
  return "Unknown";
}

inline const auto ALL_WORLDS = ::testing::Values(WorldKind::Core, WorldKind::Embedded,
                                                 WorldKind::Remote, WorldKind::RemotePostgres);

// The players of one backend. Players sign in before use.
class OnlineWorld {
 public:
  virtual ~OnlineWorld() = default;
  // The test's own player.
  virtual std::shared_ptr<engine::IBackend> NewMainPlayer() { return NewPlayer(); }
  // Another player.
  virtual std::shared_ptr<engine::IBackend> NewPlayer() = 0;
};

class CoreWorld : public OnlineWorld {
 public:
  explicit CoreWorld(std::filesystem::path database) : database_(std::move(database)) {}
  std::shared_ptr<engine::IBackend> NewPlayer() override {
    if (!service_) {
      std::filesystem::create_directories(database_.parent_path());
      service_ = std::make_shared<backend::Service>(
          std::shared_ptr<backend::IStore>(backend::OpenStore("sqlite:" + database_.string())));
    }
    return std::make_shared<CoreBackend>(service_);
  }

 private:
  std::filesystem::path database_;
  std::shared_ptr<backend::Service> service_;
};

class EmbeddedWorld : public CoreWorld {
 public:
  explicit EmbeddedWorld(const std::filesystem::path& dir)
      : CoreWorld(dir / "me" / engine::EmbeddedBackend::DATABASE_FILE), dir_(dir) {}
  std::shared_ptr<engine::IBackend> NewMainPlayer() override {
    return std::make_shared<engine::EmbeddedBackend>(dir_ / "me");
  }

 private:
  std::filesystem::path dir_;
};

class RemoteWorld : public OnlineWorld {
 public:
  // On `db` ("sqlite:PATH" or "postgres:URI").
  RemoteWorld(const std::filesystem::path& dir, const std::string& db)
      : dir_(dir), server_(Options(dir, db)) {}
  std::shared_ptr<engine::IBackend> NewPlayer() override {
    return std::make_shared<engine::RemoteBackend>(server_.baseUrl(),
                                                   dir_ / ("player" + std::to_string(++players_)));
  }

 private:
  static testsupport::ServerProcessOptions Options(const std::filesystem::path& dir,
                                                   const std::string& db) {
    std::filesystem::create_directories(dir);
    testsupport::ServerProcessOptions options;
    options.db = db;
    options.logPath = (dir / "server.log").string();
    return options;
  }

  std::filesystem::path dir_;
  testsupport::ServerProcess server_;
  int players_ = 0;
};

// A PostgreSQL schema of its own for one test, dropped afterwards.
class PostgresSchema {
 public:
  explicit PostgresSchema(std::string clusterUri)
      : clusterUri_(std::move(clusterUri)),
        name_("siege_online_" + std::to_string(::getpid()) + "_" + std::to_string(++count_)) {
    pqxx::connection admin(clusterUri_);
    pqxx::nontransaction(admin).exec0("DROP SCHEMA IF EXISTS " + name_ + " CASCADE");
    pqxx::nontransaction(admin).exec0("CREATE SCHEMA " + name_);
  }
  ~PostgresSchema() {
    try {
      pqxx::connection admin(clusterUri_);
      pqxx::nontransaction(admin).exec0("DROP SCHEMA " + name_ + " CASCADE");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot drop the test schema " << name_ << ": " << e.what();
    }
  }
  // The store URL of the schema: the cluster with the schema first on the search path.
  std::string StoreUrl() const {
    const char* separator = clusterUri_.find('?') == std::string::npos ? "?" : "&";
    return "postgres:" + clusterUri_ + separator + "options=-csearch_path%3D" + name_;
  }

 private:
  static inline int count_ = 0;
  std::string clusterUri_;
  std::string name_;
};

class RemotePostgresWorld : public OnlineWorld {
 public:
  RemotePostgresWorld(const std::filesystem::path& dir, const std::string& clusterUri)
      : schema_(clusterUri), remote_(dir, schema_.StoreUrl()) {}
  std::shared_ptr<engine::IBackend> NewPlayer() override { return remote_.NewPlayer(); }

 private:
  PostgresSchema schema_;  // outlives the server
  RemoteWorld remote_;
};

struct OnlineTest : ::testing::TestWithParam<WorldKind>, TaskLoop<OnlineTest> {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("siege-online-" + std::to_string(::getpid()) + "-" +
       std::to_string(std::hash<std::string>{}(
           ::testing::UnitTest::GetInstance()->current_test_info()->name())));
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  std::unique_ptr<OnlineWorld> world;
  std::shared_ptr<engine::IBackend> me;

  OnlineTest() {
    std::filesystem::remove_all(dir);
    engine::InstallCoreSystems(engine);
  }

  // A suite that overrides SetUp calls this first and returns when it skipped.
  void SetUp() override {
    if (GetParam() == WorldKind::RemotePostgres && PostgresUri().empty()) {
      if (Env("SIEGE_TEST_POSTGRES") == "off")
        GTEST_SKIP() << "PostgreSQL cases are off (SIEGE_TEST_POSTGRES=off)";
      FAIL() << "set SIEGE_TEST_POSTGRES_URI (scripts/pg-test-cluster.sh start prints one), or "
                "SIEGE_TEST_POSTGRES=off to skip the PostgreSQL cases";
    }
    world = MakeWorld(GetParam());
    me = world->NewMainPlayer();
    Await(me->SignInAnonymouslyAsync());
    engine::SetCurrentBackend(me);
  }

  static std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
  }
  static std::string PostgresUri() { return Env("SIEGE_TEST_POSTGRES_URI"); }
  ~OnlineTest() override {
    engine::SetCurrentBackend(nullptr);
    me.reset();
    world.reset();
    std::filesystem::remove_all(dir);
  }

  std::unique_ptr<OnlineWorld> MakeWorld(WorldKind kind) {
    switch (kind) {
      case WorldKind::Core:
        return std::make_unique<CoreWorld>(dir / "core.db");
      case WorldKind::Embedded:
        return std::make_unique<EmbeddedWorld>(dir);
      case WorldKind::Remote:
        return std::make_unique<RemoteWorld>(dir, "sqlite:" + (dir / "server.db").string());
      case WorldKind::RemotePostgres:
        return std::make_unique<RemotePostgresWorld>(dir, PostgresUri());
    }
    throw std::logic_error("unknown world");
  }

  // Runs `work` as `player` (the current backend meanwhile).
  template <class F>
  auto As(const std::shared_ptr<engine::IBackend>& player, F&& work) {
    engine::SetCurrentBackend(player);
    struct Restore {
      OnlineTest* test;
      ~Restore() { engine::SetCurrentBackend(test->me); }
    } restore{this};
    return work();
  }

  // Creates the current player's documents as start-up does: the defaults merged into both.
  void CreateOwnDocuments(engine::FieldMap status = {}, engine::FieldMap user = {}) {
    engine::FieldMap statusFields = CreateDefaultMergeAndDiffDict<StatusDoc>({}).Difference;
    for (auto& [name, value] : status)
      statusFields[name] = value;
    // A null value stands for a field the player never wrote.
    std::erase_if(statusFields, [](const auto& field) {
      return std::holds_alternative<std::monostate>(field.second);
    });
    engine::FieldMap userFields = CreateDefaultMergeAndDiffDict<UserDoc>({}).Difference;
    for (auto& [name, value] : user)
      userFields[name] = value;
    Await(FirestoreAPI::SetStatusAsync(statusFields));
    Await(FirestoreAPI::SetUserAsync(userFields));
  }

  // Another player, offline and ready to be matched unless `status` says otherwise (a null
  // value leaves a field out).
  std::shared_ptr<engine::IBackend> AddRival(std::string name, int rank, int battleRandom,
                                             engine::FieldMap status = {}) {
    auto rival = world->NewPlayer();
    Await(rival->SignInAnonymouslyAsync());
    engine::FieldMap fields{
        {"state", std::string("offline")},
        {"isInBattle", false},
        {"rank", std::int64_t{rank}},
        {"battleRandom", std::int64_t{battleRandom}},
        {"isOnlineBattleReady", true},
        {"name", std::move(name)},
        {"lastBeingAttacked", FirestoreAPI::DEFAULT_LAST_BEING_ATTACKED_DATE_TIME}};
    for (auto& [field, value] : status)
      fields[field] = value;
    As(rival, [&] { CreateOwnDocuments(fields); });
    return rival;
  }

  engine::FieldMap StatusOf(const std::shared_ptr<engine::IBackend>& player) {
    return As(player, [&] { return Await(FirestoreAPI::GetStatusDictAsync()); });
  }
  engine::FieldMap UserOf(const std::shared_ptr<engine::IBackend>& player) {
    return As(player, [&] { return Await(FirestoreAPI::GetUserDictAsync()); });
  }
};
