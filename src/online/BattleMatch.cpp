#include "online/BattleMatch.h"

#include <cmath>
#include <stdexcept>

#include "online/CollectionExtensions.h"
#include "online/FirestoreAPI.h"
#include "online/OnlineRandom.h"
#include "platform/backend/FieldJson.h"
#include "platform/core/Log.h"
#include "shell/FormatMod.h"

namespace {

using engine::Document;
using engine::Task;

// Gold a three-star win pays.
constexpr int kDepositGold = 1200;
constexpr int kMaxStar = 3;

std::string TextField(const engine::FieldMap& fields, const char* name) {
  auto found = fields.find(name);
  if (found == fields.end())
    return {};
  const auto* text = std::get_if<std::string>(&found->second);
  return text ? *text : std::string();
}

}  // namespace

void BattleMatch::Init(int myRank, ::RandomSeedRangeListEntity randomSeedRangeList,
                       std::string levelEntityJson, std::string unitProductionDictEntityJson,
                       const PlayerObserver& playerObserverReadOnly) {
  myRank_ = myRank;
  randomSeedRangeList_ = std::move(randomSeedRangeList);
  levelEntityJson_ = std::move(levelEntityJson);
  unitProductionDictEntityJson_ = std::move(unitProductionDictEntityJson);
  playerObserverReadOnly_ = &playerObserverReadOnly;
  userId_ = FirestoreAPI::userId();
}

Task<std::optional<UserDoc>> BattleMatch::SearchAsync() {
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
  auto [locked, snapshot, status] = co_await LockIsInBattleAsync(*candidate);
  if (!locked) {
    engine::log::Info("マッチングのロック失敗！");
    co_return std::nullopt;
  }
  RandomStatusSnapshot_ = std::move(snapshot);
  EnemyStatusDoc_ = std::move(status);
  enemyUserSnap_ =
      co_await engine::CurrentBackend().GetAsync(FirestoreAPI::PATH_USERS, candidate->id);
  co_return ToDocument<UserDoc>(enemyUserSnap_ ? enemyUserSnap_->fields : engine::FieldMap{});
}

Task<BattleResultResponse> BattleMatch::FinishAsync(int star) {
  if (rewardDepositId_.empty())
    throw std::logic_error("対戦相手がロックされていません。");
  if (star < 0 || star > kMaxStar)
    throw std::invalid_argument("星の数は 0 から 3 です。");
  const engine::FieldMap& enemyUser = enemyUserSnap_ ? enemyUserSnap_->fields : engine::FieldMap{};
  BattleResultRequest request;
  request.Uid = userId_;
  request.RewardDepositId = rewardDepositId_;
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
  nlohmann::json result = co_await engine::CurrentBackend().CallFunctionAsync(
      FirestoreAPI::FUNC_BATTLE_FINISH, engine::FieldsToJson(ToDictinary(request)));
  co_return BattleResultResponse::FromResult(result);
}

BattleResultDto BattleMatch::CalcBattleResult(int star) const {
  return CalcBattleResult(star, RewardDepositDoc_);
}

BattleResultDto BattleMatch::CalcBattleResult(int star, const ::RewardDepositDoc& deposit) {
  BattleResultDto result;
  result.Star = star;
  if (star >= 1)
    result.Rank = FormatMod::ToRankInt(deposit.VictoryRank * star / 3.0);
  else
    result.Rank = FormatMod::ToRankInt(deposit.DefeatRank);
  result.Gold = FormatMod::ToGoldInt(static_cast<float>(star * deposit.Gold) / 3.0f);
  return result;
}

std::pair<double, double> BattleMatch::GetRewardRank(int defenceRankA, int offenceRankB) {
  double a = static_cast<double>(static_cast<float>(defenceRankA - offenceRankB) / 400.0f);
  double expected = 1.0 / (std::pow(10.0, a) + 1.0);
  return {(1.0 - expected) * 60.0, (0.0 - expected) * 40.0};
}

Task<std::tuple<bool, Document, StatusDoc>> BattleMatch::LockIsInBattleAsync(
    Document enemyStatusSnapshot) {
  Document snapshot;
  StatusDoc status;
  const std::string opponentUid = enemyStatusSnapshot.id;
  bool locked = co_await FirestoreAPI::RunTransactionAsync<bool>(
      [&](FirestoreTransaction& transaction) -> Task<bool> {
        std::optional<Document> read =
            co_await transaction.GetAsync(FirestoreAPI::PATH_STATUS, opponentUid);
        if (!read)
          throw engine::BackendError(engine::BackendError::Code::NotFound,
                                     "対戦相手のステータスがありません。");
        snapshot = *read;
        status = ToDocument<StatusDoc>(read->fields);
        if (status.IsInBattle)
          co_return false;
        backend::Write lock;
        lock.kind = backend::WriteKind::Merge;
        lock.collection = FirestoreAPI::PATH_STATUS;
        lock.id = opponentUid;
        lock.fields = {{FirestoreAPI::FIELD_IS_IN_BATTLE, true},
                       {FirestoreAPI::FIELD_BATTLE_RANDOM,
                        std::int64_t{randomSeedRangeList_.GetRandom(status.Rank)}}};
        lock.transforms.push_back({FirestoreAPI::FIELD_LAST_BEING_ATTACKED,
                                   backend::FieldTransform::Kind::ServerTimestamp,
                                   {}});
        transaction.Write(std::move(lock));
        co_return true;
      });
  if (locked) {
    auto [victory, defeat] = GetRewardRank(status.Rank, myRank_);
    ::RewardDepositDoc deposit;
    deposit.Uid = userId_;
    deposit.OpponentUid = opponentUid;
    deposit.VictoryRank = victory;
    deposit.DefeatRank = defeat;
    deposit.Gold = kDepositGold;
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
    backend::CommitResult result = co_await engine::CurrentBackend().CommitAsync(std::move(writes));
    rewardDepositId_ = result.writes.at(0).id;
    RewardDepositDoc_ = std::move(deposit);
  }
  co_return std::tuple<bool, Document, StatusDoc>{locked, std::move(snapshot), std::move(status)};
}

Task<std::optional<Document>> BattleMatch::FetchRandomSnapAsync() {
  if (OnlineRandom::Range(0, 2) == 0)
    co_return co_await FeatchOpponentByRandomAsync(RANDOM_LIMIT);
  co_return co_await FeatchOpponentOrderByLastBeingAttackedAsync(LAST_BEING_ATTACKED_LIMIT);
}

Task<std::optional<Document>> BattleMatch::FeatchOpponentByRandomAsync(int limit) {
  backend::Value seed = std::int64_t{randomSeedRangeList_.GetRandom(myRank_)};
  backend::Query above = OpponentQuery();
  above.filters.push_back({FirestoreAPI::FIELD_BATTLE_RANDOM, backend::FilterOp::Greater, seed});
  above.orderBy = backend::OrderBy{FirestoreAPI::FIELD_BATTLE_RANDOM, false};
  above.limit = limit;
  if (std::optional<Document> found = co_await QueryFirstOfOthersAsync(std::move(above)))
    co_return found;
  backend::Query below = OpponentQuery();
  below.filters.push_back(
      {FirestoreAPI::FIELD_BATTLE_RANDOM, backend::FilterOp::LessOrEqual, seed});
  below.orderBy = backend::OrderBy{FirestoreAPI::FIELD_BATTLE_RANDOM, true};
  below.limit = limit;
  co_return co_await QueryFirstOfOthersAsync(std::move(below));
}

Task<std::optional<Document>> BattleMatch::FeatchOpponentOrderByLastBeingAttackedAsync(int limit) {
  backend::Query query = OpponentQuery();
  query.orderBy = backend::OrderBy{FirestoreAPI::FIELD_LAST_BEING_ATTACKED, false};
  query.limit = limit;
  std::vector<Document> documents = co_await engine::CurrentBackend().QueryAsync(std::move(query));
  std::erase_if(documents, [&](const Document& document) { return document.id == userId_; });
  co_return LinqExtensionMethod::RandomOrDefault(documents);
}

backend::Query BattleMatch::OpponentQuery() {
  backend::Query query;
  query.collection = FirestoreAPI::PATH_STATUS;
  query.filters = {
      {FirestoreAPI::FIELD_IS_IN_BATTLE, backend::FilterOp::Equal, false},
      {FirestoreAPI::FIELD_IS_ONLINE_BATTLE_READY, backend::FilterOp::Equal, true},
      {FirestoreAPI::FIELD_STATE, backend::FilterOp::Equal, std::string("offline")},
  };
  return query;
}

std::optional<Document> BattleMatch::FirstOfOthers(std::vector<Document> documents) const {
  for (Document& document : documents) {
    if (document.id != userId_)
      return std::move(document);
  }
  return std::nullopt;
}

Task<std::optional<Document>> BattleMatch::QueryFirstOfOthersAsync(backend::Query query) {
  co_return FirstOfOthers(co_await engine::CurrentBackend().QueryAsync(std::move(query)));
}
