// The backend service: anonymous accounts, documents under the access rules, queries,
// transactional commits, the "battleFinish" function, presence and upkeep. The same core
// runs inside the game (embedded, on SQLite in the data directory) and behind siege-server's
// HTTP + WebSocket front.
//
// Thread-safe; every call may block on the store. Failures throw backend::Error.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/protocol/Value.h"

namespace backend {

class IStore;

// Who makes a call: the user id that the caller's token belongs to.
struct Caller {
  std::string uid;
};

struct SignInResult {
  std::string uid;
  std::string token;  // secret; the store keeps only its hash
};

struct ServiceOptions {
  // Written into a new settings document as "version".
  std::string appVersion = "0.1";
  // The settings' "version" is set to appVersion at every start (the embedded backend, whose
  // operator is the game itself, so an updated game is never told to wait for its backend).
  bool followAppVersion = false;
  // The settings document's advert frequency when it is first created.
  int adFrequency = 4;
  // A lock ("isInBattle") older than this is released by the upkeep.
  std::chrono::seconds lockTimeout{600};
  // An unconsumed reward deposit older than this expires.
  std::chrono::seconds depositLifetime{600};
  // A reward deposit is accepted only for an opponent locked within this time.
  std::chrono::seconds depositLockWindow{60};
  // A presence connection that sent no heartbeat for this long counts as closed.
  std::chrono::seconds presenceLease{30};
  // Names this server instance in presence leases.
  std::string instanceId;
  // The service's clock (tests move it); default: the system clock.
  std::function<Timestamp()> clock;
};

class Service {
 public:
  // Creates the settings document "settings"/"1" when it does not exist.
  Service(std::shared_ptr<IStore> store, ServiceOptions options = {});
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // A new account: a fresh user id and its secret token.
  SignInResult SignInAnonymously();
  // The caller a token belongs to; Unauthenticated for a missing or unknown token.
  Caller Authenticate(std::string_view token);

  // A document the caller may read; nullopt when it does not exist. PermissionDenied when the
  // rules refuse the read.
  std::optional<Document> Get(const Caller& caller, std::string_view collection,
                              std::string_view id);
  std::vector<Document> RunQuery(const Caller& caller, const Query& query);
  // Applies every write or none, each checked against the access rules and the validation.
  // Aborted when a precondition's version does not match (the client reruns its
  // transaction).
  CommitResult Commit(const Caller& caller, const std::vector<Write>& writes);
  // A callable function by name ("battleFinish"); `data` is the call's argument, the answer
  // its result. NotFound for an unknown name.
  nlohmann::json CallFunction(const Caller& caller, std::string_view name,
                              const nlohmann::json& data);

  // Presence: a connection of the caller opened (the status document says "online"), sent
  // its heartbeat (the lease is renewed) or closed ("offline" and "lastChanged" written).
  // `connectionId` tells several connections of one player apart.
  void PresenceOpened(const Caller& caller, std::string_view connectionId);
  void PresenceHeartbeat(const Caller& caller, std::string_view connectionId);
  void PresenceClosed(const Caller& caller, std::string_view connectionId);

  // One round of upkeep: expired presence leases go offline, abandoned locks are released,
  // stale deposits expire. Any instance may run it; it is safe to run concurrently.
  void RunUpkeep();

  // Adds a computer-made rival that is offline and ready to be matched, unless its id exists.
  struct Rival {
    std::string uid;
    std::string name;
    int rank = 500;
    std::string craftEntityJson;
    std::string levelEntityJson = "{}";
  };
  void SeedRival(const Rival& rival);

  Timestamp Now() const;
  IStore& store() { return *store_; }

 private:
  struct Impl;
  std::shared_ptr<IStore> store_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
