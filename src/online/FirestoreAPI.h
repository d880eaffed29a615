// The one place that reads and writes the player's own backend documents, the settings, the
// ranking and the battle histories, and announces the player's presence. Every operation acts
// for the signed-in player on engine::CurrentBackend() and fails its task with the backend's
// error; nothing is cached and nothing is retried, except transactions that lost a race.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/BattleResultMessages.h"
#include "online/FirestoreTransaction.h"
#include "online/SettingDoc.h"
#include "platform/Backend.h"
#include "storage/entity/CraftEntity.h"

class FirestoreAPI {
 public:
  static constexpr const char* FUNC_BATTLE_FINISH = "battleFinish";
  static constexpr const char* PATH_STATUS = "status";
  static constexpr const char* PATH_USERS = "users";
  static constexpr const char* PATH_REWARD_DEPOSITS = "rewardDeposits";
  static constexpr const char* PATH_SETTINGS = "settings";
  static constexpr const char* PATH_BATTLE_HISTORIES = "battleHistories";
  static constexpr const char* FIELD_STATE = "state";
  static constexpr const char* FIELD_LAST_CHANGED = "lastChanged";
  static constexpr const char* FIELD_LAST_BEING_ATTACKED = "lastBeingAttacked";
  static constexpr const char* FIELD_BATTLE_RANDOM = "battleRandom";
  static constexpr const char* FIELD_RANK = "rank";
  static constexpr const char* FIELD_IS_IN_BATTLE = "isInBattle";
  static constexpr const char* FIELD_IS_ONLINE_BATTLE_READY = "isOnlineBattleReady";
  static constexpr const char* FIELD_CRAFT_ENTITY_JSON = "craftEntityJson";
  static constexpr const char* FIELD_LEVEL_ENTITY_JSON = "levelEntityJson";
  static constexpr const char* FIELD_GOLD = "gold";
  static constexpr const char* FIELD_NAME = "name";
  static constexpr const char* FIELD_CREATED_AT = "createdAt";
  static constexpr const char* FIELD_OPPONENT_UID = "opponentUid";
  // The stage-reward payment ids already applied to the user document (JSON array text).
  static constexpr const char* FIELD_PAYMENT_IDS_JSON = "paymentIdsJson";
  static constexpr const char* STATE_ONLINE = "online";
  static constexpr const char* STATE_OFFLINE = "offline";
  // 2000-01-01 00:00:00 UTC: "never attacked" for a newly registered player.
  static constexpr backend::Timestamp DEFAULT_LAST_BEING_ATTACKED_DATE_TIME{946684800LL * 1000000};
  static constexpr int HISTORY_LIMIT = 5;
  // A transaction runs at most this many times before its Aborted error is passed on.
  static constexpr int MAX_TRANSACTION_ATTEMPTS = 5;

  // The backend project this build talks to (a build setting).
  static constexpr const char* DEV_PROJECT_ID = "crystal-siege-dev";
  static constexpr const char* PROD_PROJECT_ID = "crystal-siege";
  static std::string ProjectId();
  static bool IsProduction() { return ProjectId() == PROD_PROJECT_ID; }
  static bool IsDevelopment() { return ProjectId() == DEV_PROJECT_ID; }

  // The signed-in player's id; Unauthenticated before sign-in.
  static std::string userId();

  // "users"/userId's fields; empty when the document does not exist.
  static engine::Task<engine::FieldMap> GetUserDictAsync();
  // Merges `dict` into "users"/userId (created when absent); an empty map sends nothing.
  static engine::Task<void> SetUserAsync(engine::FieldMap dict);
  // Updates: NotFound when the user document does not exist.
  static engine::Task<void> UpdateCraft(const CraftEntity& craftEntity);
  // The new levels and the upgrade's cost taken from "gold", in one update.
  static engine::Task<void> UpdateLevel(std::string levelEntityJson, int UpgradeCost);
  // Adds `gold` atomically; 0 sends nothing.
  static engine::Task<void> UpdateGold(int gold);
  // Adds `gold` once per `paymentId`: true when applied now, false when the id was applied
  // before (nothing changes). NotFound without a user document, InvalidArgument for an empty id.
  static engine::Task<bool> UpdateGoldOnceAsync(std::int64_t gold, std::string paymentId);

  // The `limit` best-ranked players who registered a name, best first.
  static engine::Task<std::vector<ItemRanking>> GetRankingAsync(int limit);
  // "settings"/"1"; NotFound when it does not exist.
  static engine::Task<SettingDoc> GetSettingAsync();

  // "status"/userId's fields; empty when the document does not exist.
  static engine::Task<engine::FieldMap> GetStatusDictAsync();
  static engine::Task<void> SetStatusAsync(engine::FieldMap dict);
  // Registers the player's name: ready for online battles, never attacked yet.
  static engine::Task<void> UpdatePlayerNameForFirstBattle(std::string name);

  // The player's newest histories (at most HISTORY_LIMIT) created after `createdAt`, newest
  // first.
  static engine::Task<std::vector<engine::Document>> GetBattleHistoriesAsync(
      std::string opponentUid, backend::Timestamp createdAt);

  // Starts or restarts presence watching: on each (re)connection the status document is marked
  // online. At most one handler is registered.
  static void WatchPresence();
  // The handler of the current watch (empty before WatchPresence).
  static const std::function<void()>& InfoConnectedChangedHandler();

  // Runs `fn` and commits what it queued, with the versions it read as preconditions; a lost
  // race (Aborted) runs it again, MAX_TRANSACTION_ATTEMPTS times in all. `fn` must be
  // callable more than once.
  template <class T>
  static engine::Task<T> RunTransactionAsync(
      std::function<engine::Task<T>(FirestoreTransaction&)> fn) {
    return RunTransactionAsync<T>(engine::CurrentBackendPtr(), std::move(fn));
  }
  // The same on `db`.
  template <class T>
  static engine::Task<T> RunTransactionAsync(
      std::shared_ptr<engine::IBackend> db,
      std::function<engine::Task<T>(FirestoreTransaction&)> fn);

 private:
  static engine::Task<void> SetMergeAsync(const char* collection, engine::FieldMap dict);
  static engine::Task<void> CommitOneAsync(backend::Write write);
  static engine::Task<void> OnConnectedAsync();
};

template <class T>
engine::Task<T> FirestoreAPI::RunTransactionAsync(
    std::shared_ptr<engine::IBackend> db,
    std::function<engine::Task<T>(FirestoreTransaction&)> fn) {
  static_assert(!std::is_void_v<T>, "answer engine::Unit from a transaction without a result");
  if (!db)
    throw std::logic_error("no backend for the transaction");
  for (int attempt = 1;; ++attempt) {
    engine::IBackend& backend = *db;
    FirestoreTransaction transaction(backend);
    T answer = co_await fn(transaction);
    std::vector<backend::Write> writes = transaction.Writes();
    if (writes.empty())
      co_return answer;
    bool retry = false;
    try {
      co_await backend.CommitAsync(std::move(writes));
    } catch (const engine::BackendError& error) {
      if (error.code() != engine::BackendError::Code::Aborted ||
          attempt >= MAX_TRANSACTION_ATTEMPTS)
        throw;
      retry = true;
    }
    if (!retry)
      co_return answer;
  }
}
