/*
 * Builds the reads, writes and queries for the player's documents and hands them to the current
 * backend. Writes outside a transaction end in CommitOneAsync as a commit of one write, while the
 * pay-once update goes through RunTransactionAsync, because it must read before it writes. Gold
 * changes by increments, not by a total computed here, so concurrent changes add up. The presence
 * handler is the state kept between calls; the player's id is asked for anew by each operation
 * that needs it.
 */
#include "online/FirestoreAPI.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "online/StatusDoc.h"
#include "platform/core/Log.h"
#include "platform/core/Unit.h"
#include "shell/FormatMod.h"
#include "storage/json/StoreSerializer.h"

#ifndef SIEGE_BACKEND_PROJECT_ID
// Equal to DEV_PROJECT_ID, so a build that sets no project answers true to IsDevelopment().
#define SIEGE_BACKEND_PROJECT_ID "crystal-siege-dev"
#endif

namespace {

using engine::BackendError;
using engine::FieldMap;
using engine::Task;

// Addresses the signed-in player's user document, so it throws Unauthenticated before sign-in.
// Callers add transforms to the result before committing it.
backend::Write UserWrite(backend::WriteKind kind, FieldMap fields = {}) {
  backend::Write write;
  write.kind = kind;
  write.collection = FirestoreAPI::PATH_USERS;
  write.id = FirestoreAPI::userId();
  write.fields = std::move(fields);
  return write;
}

backend::FieldTransform Increment(const char* field, std::int64_t by) {
  return {field, backend::FieldTransform::Kind::Increment, by};
}

backend::FieldTransform ServerTimestamp(const char* field) {
  return {field, backend::FieldTransform::Kind::ServerTimestamp, {}};
}

// An absent document and one without fields give the same empty map; callers cannot tell them
// apart.
Task<FieldMap> GetOwnDictAsync(const char* collection) {
  std::optional<engine::Document> document =
      co_await engine::CurrentBackend().GetAsync(collection, FirestoreAPI::userId());
  co_return document ? std::move(document->fields) : FieldMap{};
}

// The payment ids of a user document; a malformed list is an error, never read as empty (that
// would pay again).
std::vector<std::string> PaymentIds(const FieldMap& user) {
  auto found = user.find(FirestoreAPI::FIELD_PAYMENT_IDS_JSON);
  if (found == user.end() || std::holds_alternative<std::monostate>(found->second))
    return {};
  const auto* text = std::get_if<std::string>(&found->second);
  // Parsing with exceptions off gives a discarded value for bad text, and a field that is not a
  // string becomes JSON null. Neither is an array, so both reach the throw below, as does empty
  // text; "[]" passes as an empty list.
  nlohmann::json ids = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!ids.is_array() ||
      !std::all_of(ids.begin(), ids.end(), [](const auto& id) { return id.is_string(); }))
    throw BackendError(BackendError::Code::Internal, "paymentIdsJson が壊れています。");
  return ids.get<std::vector<std::string>>();
}

// One attempt of a pay-once update.
Task<bool> PayOnceAsync(FirestoreTransaction& transaction, std::int64_t gold,
                        std::string paymentId) {
  // This read makes the update safe against a race: its version becomes the write's precondition.
  // If two devices pay the same id at once, the later commit is aborted, runs again, finds the id
  // and answers false.
  std::optional<engine::Document> user =
      co_await transaction.GetAsync(FirestoreAPI::PATH_USERS, FirestoreAPI::userId());
  if (!user)
    throw BackendError(BackendError::Code::NotFound, "ユーザーのドキュメントがありません。");
  std::vector<std::string> ids = PaymentIds(user->fields);
  // Nothing is queued on this path, so RunTransactionAsync returns the answer without a commit.
  if (std::find(ids.begin(), ids.end(), paymentId) != ids.end())
    co_return false;
  // The id list and the gold increment travel in one write, so neither can be stored without the
  // other.
  ids.push_back(paymentId);
  FieldMap fields;
  fields[FirestoreAPI::FIELD_PAYMENT_IDS_JSON] = nlohmann::json(ids).dump();
  backend::Write write = UserWrite(backend::WriteKind::Update, std::move(fields));
  // A payment of 0 gold still records its id; just the increment is left out.
  if (gold != 0)
    write.transforms.push_back(Increment(FirestoreAPI::FIELD_GOLD, gold));
  transaction.Write(std::move(write));
  co_return true;
}

// Function-local storage shared by WatchPresence, which assigns it, and
// InfoConnectedChangedHandler, which exposes it by reference.
std::function<void()>& ConnectedHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

std::string FirestoreAPI::ProjectId() {
  return SIEGE_BACKEND_PROJECT_ID;
}

std::string FirestoreAPI::userId() {
  std::string id = engine::CurrentBackend().userId();
  if (id.empty())
    throw BackendError(BackendError::Code::Unauthenticated, "サインインしていません。");
  return id;
}

Task<FieldMap> FirestoreAPI::GetUserDictAsync() {
  return GetOwnDictAsync(PATH_USERS);
}

Task<FieldMap> FirestoreAPI::GetStatusDictAsync() {
  return GetOwnDictAsync(PATH_STATUS);
}

Task<void> FirestoreAPI::SetUserAsync(FieldMap dict) {
  return SetMergeAsync(PATH_USERS, std::move(dict));
}

Task<void> FirestoreAPI::SetStatusAsync(FieldMap dict) {
  return SetMergeAsync(PATH_STATUS, std::move(dict));
}

// The empty check comes before userId(), so an empty map succeeds even when nobody is signed in.
Task<void> FirestoreAPI::SetMergeAsync(const char* collection, FieldMap dict) {
  if (dict.empty())
    co_return;
  backend::Write write;
  write.kind = backend::WriteKind::Merge;
  write.collection = collection;
  write.id = userId();
  write.fields = std::move(dict);
  co_await CommitOneAsync(std::move(write));
}

Task<void> FirestoreAPI::CommitOneAsync(backend::Write write) {
  std::vector<backend::Write> writes;
  writes.push_back(std::move(write));
  co_await engine::CurrentBackend().CommitAsync(std::move(writes));
}

Task<void> FirestoreAPI::UpdateCraft(const CraftEntity& craftEntity) {
  FieldMap fields;
  fields[FIELD_CRAFT_ENTITY_JSON] = SerializeForStore(craftEntity);
  co_await CommitOneAsync(UserWrite(backend::WriteKind::Update, std::move(fields)));
}

Task<void> FirestoreAPI::UpdateLevel(std::string levelEntityJson, int UpgradeCost) {
  backend::Write write = UserWrite(backend::WriteKind::Update,
                                   {{FIELD_LEVEL_ENTITY_JSON, std::move(levelEntityJson)}});
  // Widened before the sign is turned, so no int value can overflow; a cost of 300 becomes an
  // increment of -300.
  write.transforms.push_back(Increment(FIELD_GOLD, -std::int64_t{UpgradeCost}));
  co_await CommitOneAsync(std::move(write));
}

Task<void> FirestoreAPI::UpdateGold(int gold) {
  if (gold == 0)
    co_return;
  backend::Write write = UserWrite(backend::WriteKind::Update);
  write.transforms.push_back(Increment(FIELD_GOLD, std::int64_t{gold}));
  co_await CommitOneAsync(std::move(write));
}

Task<bool> FirestoreAPI::UpdateGoldOnceAsync(std::int64_t gold, std::string paymentId) {
  if (paymentId.empty())
    throw BackendError(BackendError::Code::InvalidArgument, "支払い ID が空です。");
  // The function may run several times, so the id is copied into each attempt and must not be
  // moved out of the capture. PayOnceAsync takes it by value, so the attempt's coroutine owns its
  // copy.
  std::function<Task<bool>(FirestoreTransaction&)> pay =
      [gold, paymentId](FirestoreTransaction& transaction) {
        return PayOnceAsync(transaction, gold, paymentId);
      };
  bool applied = co_await RunTransactionAsync<bool>(std::move(pay));
  co_return applied;
}

Task<std::vector<ItemRanking>> FirestoreAPI::GetRankingAsync(int limit) {
  backend::Query query;
  query.collection = PATH_STATUS;
  // Set by UpdatePlayerNameForFirstBattle, which keeps players without a registered name out of
  // the ranking.
  query.filters.push_back({FIELD_IS_ONLINE_BATTLE_READY, backend::FilterOp::Equal, true});
  query.orderBy = backend::OrderBy{FIELD_RANK, true};
  query.limit = limit;
  std::vector<engine::Document> documents = co_await engine::CurrentBackend().QueryAsync(query);
  std::vector<ItemRanking> ranking;
  ranking.reserve(documents.size());
  for (const engine::Document& document : documents) {
    // A field of the wrong type throws here and fails the whole ranking, not just this entry;
    // absent fields keep StatusDoc's defaults.
    StatusDoc status = ToDocument<StatusDoc>(document.fields);
    ranking.push_back({document.id, status.Rank, FormatMod::PlayerName(status.Name)});
  }
  co_return ranking;
}

Task<SettingDoc> FirestoreAPI::GetSettingAsync() {
  std::optional<engine::Document> document =
      co_await engine::CurrentBackend().GetAsync(PATH_SETTINGS, SettingDoc::Id);
  if (!document)
    throw BackendError(BackendError::Code::NotFound, "設定のドキュメントがありません。");
  co_return ToDocument<SettingDoc>(document->fields);
}

// An Update, unlike the Merge of SetStatusAsync, so it does not create a missing status document.
// The three fields go in one write, so the player never counts as ready without a name.
Task<void> FirestoreAPI::UpdatePlayerNameForFirstBattle(std::string name) {
  backend::Write write;
  write.kind = backend::WriteKind::Update;
  write.collection = PATH_STATUS;
  write.id = userId();
  write.fields = {{FIELD_IS_ONLINE_BATTLE_READY, true},
                  {FIELD_NAME, std::move(name)},
                  {FIELD_LAST_BEING_ATTACKED, DEFAULT_LAST_BEING_ATTACKED_DATE_TIME}};
  co_await CommitOneAsync(std::move(write));
}

Task<std::vector<engine::Document>> FirestoreAPI::GetBattleHistoriesAsync(
    std::string opponentUid, backend::Timestamp createdAt) {
  backend::Query query;
  query.collection = PATH_BATTLE_HISTORIES;
  query.filters.push_back({FIELD_OPPONENT_UID, backend::FilterOp::Equal, std::move(opponentUid)});
  // Strictly greater: a history created exactly at `createdAt` is left out, so passing the time of
  // the last one seen does not return it again.
  query.filters.push_back({FIELD_CREATED_AT, backend::FilterOp::Greater, createdAt});
  query.orderBy = backend::OrderBy{FIELD_CREATED_AT, true};
  query.limit = HISTORY_LIMIT;
  return engine::CurrentBackend().QueryAsync(std::move(query));
}

void FirestoreAPI::WatchPresence() {
  // The handler captures nothing and the id is looked up when it fires, so a reconnection after a
  // change of player writes to the new player's document.
  ConnectedHandler() = [] { OnConnectedAsync().Forget(); };
  // The backend keeps one handler: this replaces the previous watch's.
  engine::CurrentBackend().WatchPresence(ConnectedHandler());
}

const std::function<void()>& FirestoreAPI::InfoConnectedChangedHandler() {
  return ConnectedHandler();
}

// Started with Forget(), so no caller waits for its failure. The try block therefore also covers
// userId(), and a missing sign-in is logged like a failed commit.
Task<void> FirestoreAPI::OnConnectedAsync() {
  try {
    engine::log::Info("info connected: on!!");
    // The presence connection itself marks the player offline when it drops; the status
    // document hears "online" from here.
    backend::Write write;
    // Merge leaves the other status fields as they are and creates the document if needed.
    write.kind = backend::WriteKind::Merge;
    write.collection = PATH_STATUS;
    write.id = userId();
    write.fields = {{FIELD_STATE, std::string(STATE_ONLINE)}};
    write.transforms.push_back(ServerTimestamp(FIELD_LAST_CHANGED));
    co_await CommitOneAsync(std::move(write));
  } catch (const std::exception& error) {
    engine::log::Error("オンライン状態を書けませんでした: {}", error.what());
  }
}
