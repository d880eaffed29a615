// Finds an offline opponent for an online battle, locks it with a transaction so nobody else
// attacks the same fortress meanwhile, deposits the stakes, reads the opponent's user document,
// and reports the result to the backend's "battleFinish". One per online battle scene; it may
// search several times (the next-enemy button). Never releases a lock or deletes a deposit:
// the backend does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "battle/result/BattleResultDto.h"
#include "online/BattleResultMessages.h"
#include "online/FirestoreTransaction.h"
#include "online/PlayerObserver.h"
#include "online/RandomSeedRange.h"
#include "online/RewardDepositDoc.h"
#include "online/StatusDoc.h"
#include "online/UserDoc.h"
#include "platform/Backend.h"

class BattleMatch {
 public:
  static constexpr const char* FUNCTION_REGION = "asia-northeast1";
  static constexpr int RANDOM_LIMIT = 2;
  static constexpr int LAST_BEING_ATTACKED_LIMIT = 4;

  // Takes the current backend and its signed-in player for every later call.
  void Init(int myRank, ::RandomSeedRangeListEntity randomSeedRangeList,
            std::string levelEntityJson, std::string unitProductionDictEntityJson,
            const PlayerObserver& playerObserverReadOnly);

  // A locked opponent's user document, or nullopt when there was no candidate or another
  // player locked it first. Replaces the previous search's opponent and deposit.
  engine::Task<std::optional<UserDoc>> SearchAsync();
  // Reports the battle (0 stars for a defeat) and answers the backend's reward. Only after a
  // successful search.
  engine::Task<BattleResultResponse> FinishAsync(int star);
  // What the deposit pays for `star`, shown before the backend answers.
  BattleResultDto CalcBattleResult(int star) const;
  static BattleResultDto CalcBattleResult(int star, const ::RewardDepositDoc& deposit);

  // (victory points, defeat points) of an attack by `offenceRankB` on `defenceRankA`.
  static std::pair<double, double> GetRewardRank(int defenceRankA, int offenceRankB);

  // (locked, the status read in the transaction, its record). The deposit is written when
  // the lock was taken.
  engine::Task<std::tuple<bool, engine::Document, StatusDoc>> LockIsInBattleAsync(
      engine::Document enemyStatusSnapshot);
  // A candidate by one of the two strategies, drawn at random.
  engine::Task<std::optional<engine::Document>> FetchRandomSnapAsync();
  // The nearest seed above a drawn one, else the nearest at or below it.
  engine::Task<std::optional<engine::Document>> FeatchOpponentByRandomAsync(int limit);
  // One of the `limit` players left alone longest.
  engine::Task<std::optional<engine::Document>> FeatchOpponentOrderByLastBeingAttackedAsync(
      int limit);

  const std::string& userId() const { return userId_; }
  const std::optional<engine::Document>& RandomStatusSnapshot() const {
    return RandomStatusSnapshot_;
  }
  const StatusDoc& EnemyStatusDoc() const { return EnemyStatusDoc_; }
  const std::optional<engine::Document>& enemyUserSnap() const { return enemyUserSnap_; }
  // The id of the deposit of the last successful lock (empty before one).
  const std::string& rewardDepositId() const { return rewardDepositId_; }
  const ::RewardDepositDoc& RewardDepositDoc() const { return RewardDepositDoc_; }

 private:
  engine::IBackend& Db() const;
  // One run of the lock transaction: reads the opponent's status into `snapshot` and
  // `status` and queues the lock unless someone holds the opponent.
  engine::Task<bool> LockAttemptAsync(FirestoreTransaction& transaction, std::string opponentUid,
                                      engine::Document& snapshot, StatusDoc& status) const;
  // The common filter of both strategies.
  static backend::Query OpponentQuery();
  // The first document that is not the player's own.
  std::optional<engine::Document> FirstOfOthers(std::vector<engine::Document> documents) const;
  engine::Task<std::optional<engine::Document>> QueryFirstOfOthersAsync(backend::Query query);

  std::shared_ptr<engine::IBackend> db_;
  std::string userId_;
  int myRank_ = 0;
  ::RandomSeedRangeListEntity randomSeedRangeList_;
  std::string levelEntityJson_ = "{}";
  std::string unitProductionDictEntityJson_ = "{}";
  const PlayerObserver* playerObserverReadOnly_ = nullptr;

  std::optional<engine::Document> RandomStatusSnapshot_;
  StatusDoc EnemyStatusDoc_;
  std::optional<engine::Document> enemyUserSnap_;
  std::string rewardDepositId_;
  ::RewardDepositDoc RewardDepositDoc_;
};
