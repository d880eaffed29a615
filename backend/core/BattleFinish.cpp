/*
 * Settles a finished battle exactly once by turning an open deposit into rank and gold. The
 * request is validated first; then one transaction reads the deposit, the server's record of it
 * and the lock, computes the reward, writes a history entry, pays the caller, frees the defender
 * and marks the record consumed. The client-written deposit supplies the stakes, while the
 * server's record decides who may settle, against whom and whether it is still open. A failed
 * check throws before the first write.
 */
#include "backend/core/BattleFinish.h"

#include <string>

#include <fmt/format.h>

#include "backend/core/Ids.h"
#include "backend/core/Records.h"
#include "backend/core/ServiceImpl.h"
#include "backend/core/TxnWriter.h"
#include "backend/protocol/Stakes.h"

namespace backend {

namespace {

namespace r = records;
using nlohmann::json;

[[noreturn]] void Fail(Error::Code code, const std::string& why) {
  throw Error(code, why);
}

// Once ReadRequest has returned it, the id is well formed and the star count lies between 0 and
// kMaxStar.
struct FinishRequest {
  std::string depositId;
  int star = 0;
};

FinishRequest ReadRequest(const Caller& caller, const json& data) {
  if (caller.uid.empty())
    Fail(Error::Code::Unauthenticated, "not signed in");
  if (!data.is_object())
    Fail(Error::Code::InvalidArgument, "battleFinish takes an object");
  auto uid = data.find("uid");
  if (uid == data.end() || !uid->is_string())
    Fail(Error::Code::InvalidArgument, "battleFinish needs \"uid\"");
  if (uid->get_ref<const std::string&>() != caller.uid)
    Fail(Error::Code::PermissionDenied, "a battle is settled by its attacker only");
  auto deposit = data.find("rewardDepositId");
  if (deposit == data.end() || !deposit->is_string() ||
      !IsValidId(deposit->get_ref<const std::string&>()))
    Fail(Error::Code::InvalidArgument, "battleFinish needs a valid \"rewardDepositId\"");
  // Only a JSON integer passes, so 3.0 and "3" are refused. The range is tested as long long
  // before the cast, as a huge number could otherwise wrap into the valid range.
  auto star = data.find("star");
  if (star == data.end() || !star->is_number_integer() || star->get<long long>() < 0 ||
      star->get<long long>() > kMaxStar)
    Fail(Error::Code::InvalidArgument,
         fmt::format("battleFinish \"star\" must be an integer from 0 to {}", kMaxStar));
  return {deposit->get<std::string>(), static_cast<int>(star->get<long long>())};
}

// A missing document and a missing field look the same to the readers below, which then use their
// fallbacks.
Value FieldOf(const std::optional<Document>& document, std::string_view name) {
  if (!document)
    return {};
  auto it = document->fields.find(name);
  return it == document->fields.end() ? Value{} : it->second;
}

// The fallback also replaces null, which the deposit schema allows for its level and unit texts;
// the history then holds "{}" instead.
std::string TextOf(const std::optional<Document>& document, std::string_view name,
                   std::string_view fallback = "") {
  const Value value = FieldOf(document, name);
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string(fallback);
}

std::int64_t IntOf(const std::optional<Document>& document, std::string_view name,
                   std::int64_t fallback = 0) {
  const Value value = FieldOf(document, name);
  const auto* number = std::get_if<std::int64_t>(&value);
  return number ? *number : fallback;
}

// The stakes may be stored as an integer or a double, so both are accepted; anything else reads as
// 0.
double NumberOf(const std::optional<Document>& document, std::string_view name) {
  const Value value = FieldOf(document, name);
  if (const auto* number = std::get_if<double>(&value))
    return *number;
  return static_cast<double>(IntOf(document, name));
}

json Answer(std::int64_t rank, std::int64_t gold) {
  return {{"Rank", rank}, {"Gold", gold}};
}

// The stored documents of one battle, read inside the settling transaction.
struct Battle {
  std::string attacker;
  std::string defender;
  std::optional<Document> attackerStatus;
  std::optional<Document> defenderStatus;
  std::optional<Document> defenderUser;
};

// Names and ranks come from the status documents, not from the copies in the deposit. The ranks
// are those from before this battle's reward, because Settle fills the Battle before it pays
// anyone.
Fields HistoryFields(const Battle& battle, const std::optional<Document>& deposit, int star,
                     const BattleReward& reward, Timestamp createdAt) {
  return {
      {"uid", battle.attacker},
      {"opponentUid", battle.defender},
      {"star", std::int64_t{star}},
      {"rewardRank", std::int64_t{reward.rank}},
      {"rewardGold", std::int64_t{reward.gold}},
      {"levelEntityJson", TextOf(deposit, "levelEntityJson", "{}")},
      {"unitProductionDictEntityJson", TextOf(deposit, "unitProductionDictEntityJson", "{}")},
      {"name", TextOf(battle.attackerStatus, "name")},
      {"rank", IntOf(battle.attackerStatus, "rank", r::kDefaultRank)},
      {"opponentName", TextOf(battle.defenderStatus, "name")},
      {"opponentRank", IntOf(battle.defenderStatus, "rank", r::kDefaultRank)},
      {"opponentCraftEntityJson", TextOf(battle.defenderUser, "craftEntityJson")},
      {"opponentLevelEntityJson", TextOf(battle.defenderUser, "levelEntityJson", "{}")},
      {"createdAt", createdAt},
  };
}

void PayAttacker(TxnWriter& txn, const Battle& battle, const BattleReward& reward) {
  const std::int64_t rank = IntOf(battle.attackerStatus, "rank", r::kDefaultRank);
  txn.Merge(r::kStatus, battle.attacker, {{"rank", rank + reward.rank}});
  const std::optional<Document>& user = txn.Get(r::kUsers, battle.attacker);
  // The whole user document is copied and put back with only the gold raised, so its other fields
  // survive the Put. Without a user document it starts from no fields.
  Fields fields = user ? user->fields : Fields{};
  ApplyTransforms(fields, {{"gold", FieldTransform::Kind::Increment, std::int64_t{reward.gold}}},
                  txn.commitTime());
  txn.Put(r::kUsers, battle.attacker, std::move(fields));
}

// The defender's rank moves opposite to the caller's: a reward of 8 turns 100 into 92 here while
// PayAttacker adds 8. Clearing isInBattle lets CheckLockWrite accept a new lock on this player.
void ReleaseDefender(TxnWriter& txn, const Battle& battle, const BattleReward& reward) {
  const std::int64_t rank = IntOf(battle.defenderStatus, "rank", r::kDefaultRank);
  txn.Merge(r::kStatus, battle.defender, {{"rank", rank - reward.rank}, {"isInBattle", false}});
  // Removing the lock also ends its use for deposits: another deposit opened under it fails the
  // lock test in Settle, and CheckDepositWrite accepts no new one.
  txn.Delete(r::kLocks, battle.defender);
}

json Settle(TxnWriter& txn, const Caller& caller, const FinishRequest& request,
            const ServiceOptions& options) {
  // These are copies, so the writes made later through txn cannot change what is read from them.
  const std::optional<Document> deposit = txn.Get(r::kRewardDeposits, request.depositId);
  const std::optional<Document> record = txn.Get(r::kDeposits, request.depositId);
  if (!deposit || !record)
    Fail(Error::Code::NotFound, fmt::format("no reward deposit {}", request.depositId));
  if (TextOf(record, "uid") != caller.uid)
    Fail(Error::Code::PermissionDenied, "a reward deposit is settled by its attacker only");

  // A repeated call must be answered before the expiry and lock tests. The first settlement
  // deleted the lock, so a retry after a lost reply would otherwise fail instead of getting the
  // same figures.
  const std::string state = TextOf(record, "state");
  if (state == r::kDepositConsumed)
    return Answer(IntOf(record, "rank"), IntOf(record, "gold"));
  // A record without a creation time counts as expired. An age equal to depositLifetime is still
  // accepted.
  const Value createdAt = FieldOf(record, "createdAt");
  if (state != r::kDepositOpen || !std::holds_alternative<Timestamp>(createdAt) ||
      txn.commitTime().micros - std::get<Timestamp>(createdAt).micros >
          Micros(options.depositLifetime))
    Fail(Error::Code::FailedPrecondition, "the reward deposit has expired");

  // The opponent is taken from the server's record, and that id selects the lock, the status and
  // the user document below.
  Battle battle{caller.uid, TextOf(record, "opponentUid"), {}, {}, {}};
  const std::optional<Document> lock = txn.Get(r::kLocks, battle.defender);
  // The uid alone is not enough: if the caller has since locked the same opponent again, the new
  // lock has another time, and the old deposit must not settle against it.
  if (TextOf(lock, "uid") != caller.uid || FieldOf(lock, "lockedAt") != FieldOf(record, "lockedAt"))
    Fail(Error::Code::FailedPrecondition, "the opponent is no longer locked for this battle");

  // Both players are read before anything is written, so the history and the new ranks start from
  // the same state.
  battle.attackerStatus = txn.Get(r::kStatus, battle.attacker);
  battle.defenderStatus = txn.Get(r::kStatus, battle.defender);
  battle.defenderUser = txn.Get(r::kUsers, battle.defender);
  const BattleReward reward =
      CalcBattleResult(request.star, NumberOf(deposit, "victoryRank"),
                       NumberOf(deposit, "defeatRank"), static_cast<int>(IntOf(deposit, "gold")));

  const std::string historyId = RandomDocumentId();
  txn.Put(r::kBattleHistories, historyId,
          HistoryFields(battle, deposit, request.star, reward, txn.commitTime()));
  PayAttacker(txn, battle, reward);
  ReleaseDefender(txn, battle, reward);
  // "rank" and "gold" hold the reward, not the players' new totals, because they are what a
  // repeated call gets back.
  txn.Merge(r::kDeposits, request.depositId,
            {{"state", std::string(r::kDepositConsumed)},
             {"rank", std::int64_t{reward.rank}},
             {"gold", std::int64_t{reward.gold}},
             {"star", std::int64_t{request.star}},
             {"historyId", historyId},
             {"consumedAt", txn.commitTime()}});
  return Answer(reward.rank, reward.gold);
}

}  // namespace

// A bad request is refused before a transaction is opened. Inside it, the time is taken once and
// carried by the TxnWriter, so the expiry test, the history entry and consumedAt agree.
json FinishBattle(const Caller& caller, const json& data, IStore& store,
                  const ServiceOptions& options, const std::function<Timestamp()>& now) {
  const FinishRequest request = ReadRequest(caller, data);
  json answer;
  store.Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, now());
    answer = Settle(txn, caller, request, options);
  });
  return answer;
}

}  // namespace backend
