/*
 * Carries one attacker from opponent search to battle report. Init must come first, since it sets
 * the backend, the player's ID and the observer that the other steps use. SearchAsync picks a
 * candidate, locks it, stores the stakes as a deposit and keeps the status, user document and
 * deposit in members. FinishAsync builds its request from those members, so it depends on the
 * latest search having taken a lock.
 */
#include "online/BattleMatch.h"

#include <stdexcept>

#include "backend/protocol/Stakes.h"
#include "online/CollectionExtensions.h"
#include "online/FirestoreAPI.h"
#include "online/OnlineRandom.h"
#include "platform/backend/FieldJson.h"
#include "platform/core/Log.h"

namespace {

using engine::Document;
using engine::Task;

// A missing field or one holding another type gives empty text, so the report can be built even
// when the opponent has no user document.
std::string TextField(const engine::FieldMap& fields, const char* name) {
  auto found = fields.find(name);
  if (found == fields.end())
    return {};
  const auto* text = std::get_if<std::string>(&found->second);
  return text ? *text : std::string();
}

}  // namespace

engine::IBackend& BattleMatch::Db() const {
  if (!db_)
    throw std::logic_error("BattleMatch::Init が呼ばれていません。");
  return *db_;
}

void BattleMatch::Init(int myRank, ::RandomSeedRangeListEntity randomSeedRangeList,
                       std::string levelEntityJson, std::string unitProductionDictEntityJson,
                       const PlayerObserver& playerObserverReadOnly) {
  myRank_ = myRank;
  randomSeedRangeList_ = std::move(randomSeedRangeList);
  levelEntityJson_ = std::move(levelEntityJson);
  unitProductionDictEntityJson_ = std::move(unitProductionDictEntityJson);
  // Only the address is kept: the observer must outlive the searches and reports, which read its
  // name and rank at the time of the call.
  playerObserverReadOnly_ = &playerObserverReadOnly;
  db_ = engine::CurrentBackendPtr();
  userId_ = FirestoreAPI::userId();
}

Task<std::optional<UserDoc>> BattleMatch::SearchAsync() {
  // Cleared before the first await, so a search that finds nobody or loses the lock leaves
  // rewardDepositId_ empty and FinishAsync throws instead of reporting the previous opponent.
  RandomStatusSnapshot_.reset();
  EnemyStatusDoc_ = StatusDoc{};
  enemyUserSnap_.reset();
  rewardDepositId_.clear();
  RewardDepositDoc_ = ::RewardDepositDoc{};

  std::optional<Document> candidate = co_await FetchRandomSnapAsync();
  if (!candidate) {
    engine::log::Info("マッチングデータがありません。");
    co_return std::nullopt;
  }
  // No structured bindings across a suspension: GCC 12 mishandles them in coroutines.
  std::tuple<bool, Document, StatusDoc> lock = co_await LockIsInBattleAsync(*candidate);
  if (!std::get<0>(lock)) {
    engine::log::Info("マッチングのロック失敗！");
    co_return std::nullopt;
  }
  RandomStatusSnapshot_ = std::move(std::get<1>(lock));
  EnemyStatusDoc_ = std::move(std::get<2>(lock));
  // Read only once the lock is held. LockIsInBattleAsync got a copy of the candidate, so its ID is
  // still usable here.
  enemyUserSnap_ = co_await Db().GetAsync(FirestoreAPI::PATH_USERS, candidate->id);
  co_return ToDocument<UserDoc>(enemyUserSnap_ ? enemyUserSnap_->fields : engine::FieldMap{});
}

Task<BattleResultResponse> BattleMatch::FinishAsync(int star) {
  if (rewardDepositId_.empty())
    throw std::logic_error("対戦相手がロックされていません。");
  if (star < 0 || star > backend::kMaxStar)
    throw std::invalid_argument("星の数は 0 から 3 です。");
  const engine::FieldMap enemyUser = enemyUserSnap_ ? enemyUserSnap_->fields : engine::FieldMap{};
  BattleResultRequest request;
  request.Uid = userId_;
  request.RewardDepositId = rewardDepositId_;
  // Opponent and stakes repeat the stored deposit; the player's name and rank below are read
  // afresh from the observer.
  request.OpponentUid = RewardDepositDoc_.OpponentUid;
  request.Star = star;
  request.VictoryRank = RewardDepositDoc_.VictoryRank;
  request.DefeatRank = RewardDepositDoc_.DefeatRank;
  request.Gold = RewardDepositDoc_.Gold;
  request.LevelEntityJson = levelEntityJson_;
  request.UnitProductionDictEntityJson = unitProductionDictEntityJson_;
  request.Name = playerObserverReadOnly_->Name.Value();
  request.Rank = playerObserverReadOnly_->Rank.Value();
  request.OpponentName = EnemyStatusDoc_.Name;
  request.OpponentRank = EnemyStatusDoc_.Rank;
  request.OpponentCraftEntityJson = TextField(enemyUser, FirestoreAPI::FIELD_CRAFT_ENTITY_JSON);
  request.OpponentLevelEntityJson = TextField(enemyUser, FirestoreAPI::FIELD_LEVEL_ENTITY_JSON);
  nlohmann::json result = co_await Db().CallFunctionAsync(
      FirestoreAPI::FUNC_BATTLE_FINISH, engine::FieldsToJson(ToDictinary(request)));
  co_return BattleResultResponse::FromResult(result);
}

BattleResultDto BattleMatch::CalcBattleResult(int star) const {
  return CalcBattleResult(star, RewardDepositDoc_);
}

BattleResultDto BattleMatch::CalcBattleResult(int star, const ::RewardDepositDoc& deposit) {
  backend::BattleReward reward =
      backend::CalcBattleResult(star, deposit.VictoryRank, deposit.DefeatRank, deposit.Gold);
  BattleResultDto result;
  result.Star = star;
  result.Rank = reward.rank;
  result.Gold = reward.gold;
  return result;
}

std::pair<double, double> BattleMatch::GetRewardRank(int defenceRankA, int offenceRankB) {
  backend::RewardRank stakes = backend::GetRewardRank(defenceRankA, offenceRankB);
  return {stakes.victory, stakes.defeat};
}

// Each run overwrites both outputs, so after a repeated run the caller sees the last read. They
// show the status before the lock: IsInBattle is still false in them when this returns true.
Task<bool> BattleMatch::LockAttemptAsync(FirestoreTransaction& transaction, std::string opponentUid,
                                         Document& snapshot, StatusDoc& status) const {
  std::optional<Document> read =
      co_await transaction.GetAsync(FirestoreAPI::PATH_STATUS, opponentUid);
  if (!read)
    throw engine::BackendError(engine::BackendError::Code::NotFound,
                               "対戦相手のステータスがありません。");
  snapshot = *read;
  status = ToDocument<StatusDoc>(read->fields);
  // The search query ran outside the transaction, so another player may have taken the opponent
  // since; then nothing is queued.
  if (status.IsInBattle)
    co_return false;
  backend::Write lock;
  lock.kind = backend::WriteKind::Merge;
  lock.collection = FirestoreAPI::PATH_STATUS;
  lock.id = opponentUid;
  lock.fields[FirestoreAPI::FIELD_IS_IN_BATTLE] = true;
  // Redrawn by the opponent's rank, not the attacker's, because the random search compares it with
  // a seed drawn by rank.
  lock.fields[FirestoreAPI::FIELD_BATTLE_RANDOM] =
      std::int64_t{randomSeedRangeList_.GetRandom(status.Rank)};
  // Moves the opponent to the back of the order that FeatchOpponentOrderByLastBeingAttackedAsync
  // reads from the front.
  lock.transforms.push_back({FirestoreAPI::FIELD_LAST_BEING_ATTACKED,
                             backend::FieldTransform::Kind::ServerTimestamp,
                             {}});
  transaction.Write(std::move(lock));
  co_return true;
}

Task<std::tuple<bool, Document, StatusDoc>> BattleMatch::LockIsInBattleAsync(
    Document enemyStatusSnapshot) {
  Document snapshot;
  StatusDoc status;
  const std::string opponentUid = enemyStatusSnapshot.id;
  // The lambda refers to locals of this coroutine; they stay alive because the transaction is
  // awaited before they leave scope.
  std::function<Task<bool>(FirestoreTransaction&)> lockOnce =
      [&](FirestoreTransaction& transaction) {
        return LockAttemptAsync(transaction, opponentUid, snapshot, status);
      };
  bool locked = co_await FirestoreAPI::RunTransactionAsync<bool>(db_, std::move(lockOnce));
  if (locked) {
    // Argument order matters: the opponent defends, so its rank, as read in the transaction, goes
    // first and the attacker's rank from Init second.
    std::pair<double, double> stakes = GetRewardRank(status.Rank, myRank_);
    ::RewardDepositDoc deposit;
    deposit.Uid = userId_;
    deposit.OpponentUid = opponentUid;
    deposit.VictoryRank = stakes.first;
    deposit.DefeatRank = stakes.second;
    deposit.Gold = backend::kDepositGold;
    deposit.LevelEntityJson = levelEntityJson_;
    deposit.UnitProductionDictEntityJson = unitProductionDictEntityJson_;
    deposit.Name = playerObserverReadOnly_->Name.Value();
    deposit.Rank = playerObserverReadOnly_->Rank.Value();
    deposit.OpponentName = status.Name;
    deposit.OpponentRank = status.Rank;
    backend::Write create;
    create.kind = backend::WriteKind::Create;
    create.collection = FirestoreAPI::PATH_REWARD_DEPOSITS;
    create.fields = ToDictinary(deposit);
    std::vector<backend::Write> writes;
    writes.push_back(std::move(create));
    backend::CommitResult result = co_await Db().CommitAsync(std::move(writes));
    // The create names no ID, so the one given at commit is taken from the result. Both members
    // are set only after the commit returns: if it throws, no half-filled deposit is left for
    // FinishAsync.
    rewardDepositId_ = result.writes.at(0).id;
    RewardDepositDoc_ = std::move(deposit);
  }
  co_return std::tuple<bool, Document, StatusDoc>{locked, std::move(snapshot), std::move(status)};
}

Task<std::optional<Document>> BattleMatch::FetchRandomSnapAsync() {
  std::optional<Document> candidate;
  if (OnlineRandom::Range(0, 2) == 0)
    candidate = co_await FeatchOpponentByRandomAsync(RANDOM_LIMIT);
  else
    candidate = co_await FeatchOpponentOrderByLastBeingAttackedAsync(LAST_BEING_ATTACKED_LIMIT);
  co_return candidate;
}

Task<std::optional<Document>> BattleMatch::FeatchOpponentByRandomAsync(int limit) {
  // The seed is drawn for the player's own rank. Say it is 500 and candidates hold 480, 510 and
  // 530: the ascending query yields 510 and 530, and 510 is taken. If 510 is the player, 530 is
  // taken; with a limit of 1 the player's own document could hide it.
  backend::Value seed = std::int64_t{randomSeedRangeList_.GetRandom(myRank_)};
  backend::Query above = OpponentQuery();
  above.filters.push_back({FirestoreAPI::FIELD_BATTLE_RANDOM, backend::FilterOp::Greater, seed});
  above.orderBy = backend::OrderBy{FirestoreAPI::FIELD_BATTLE_RANDOM, false};
  above.limit = limit;
  std::optional<Document> found = co_await QueryFirstOfOthersAsync(std::move(above));
  if (found)
    co_return found;
  // Reached only if nobody else lies above the seed. Descending order puts the nearest first, and
  // LessOrEqual takes in the seed itself, which the first query excluded.
  backend::Query below = OpponentQuery();
  below.filters.push_back(
      {FirestoreAPI::FIELD_BATTLE_RANDOM, backend::FilterOp::LessOrEqual, seed});
  below.orderBy = backend::OrderBy{FirestoreAPI::FIELD_BATTLE_RANDOM, true};
  below.limit = limit;
  found = co_await QueryFirstOfOthersAsync(std::move(below));
  co_return found;
}

Task<std::optional<Document>> BattleMatch::FeatchOpponentOrderByLastBeingAttackedAsync(int limit) {
  backend::Query query = OpponentQuery();
  query.orderBy = backend::OrderBy{FirestoreAPI::FIELD_LAST_BEING_ATTACKED, false};
  query.limit = limit;
  std::vector<Document> documents = co_await Db().QueryAsync(std::move(query));
  // The player's own document is removed after the limit was applied, so with a limit of 4 the
  // draw is among at most 3 when it was included.
  std::erase_if(documents, [&](const Document& document) { return document.id == userId_; });
  co_return LinqExtensionMethod::RandomOrDefault(documents);
}

backend::Query BattleMatch::OpponentQuery() {
  backend::Query query;
  query.collection = FirestoreAPI::PATH_STATUS;
  // Nothing here excludes the player's own document, so both strategies drop it from the results.
  query.filters = {
      {FirestoreAPI::FIELD_IS_IN_BATTLE, backend::FilterOp::Equal, false},
      {FirestoreAPI::FIELD_IS_ONLINE_BATTLE_READY, backend::FilterOp::Equal, true},
      {FirestoreAPI::FIELD_STATE, backend::FilterOp::Equal,
       std::string(FirestoreAPI::STATE_OFFLINE)},
  };
  return query;
}

// Keeps the query's order, so for the seed queries the first hit is the nearest.
std::optional<Document> BattleMatch::FirstOfOthers(std::vector<Document> documents) const {
  for (Document& document : documents) {
    if (document.id != userId_)
      return std::move(document);
  }
  return std::nullopt;
}

Task<std::optional<Document>> BattleMatch::QueryFirstOfOthersAsync(backend::Query query) {
  std::vector<Document> documents = co_await Db().QueryAsync(std::move(query));
  co_return FirstOfOthers(std::move(documents));
}
