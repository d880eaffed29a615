/*
 * Runs client calls against the store: a token is resolved to a uid, reads are checked against the
 * access rules before and after the store answers, and a commit sends its writes in order through
 * one transaction writer. A client write passes the path check, the precondition and the rule
 * check on its final fields before it is stored, and may leave a lock or deposit record beside it.
 * Token lookups share a cache and seed draws share a random generator, each under its own mutex.
 * Construction creates or updates the settings document that later seed draws read.
 */
#include "backend/core/Service.h"

#include <chrono>
#include <mutex>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "backend/core/AccessRules.h"
#include "backend/core/BattleFinish.h"
#include "backend/core/Ids.h"
#include "backend/core/Records.h"
#include "backend/core/SeedTable.h"
#include "backend/core/ServiceImpl.h"
#include "backend/core/TxnWriter.h"
#include "backend/core/Validation.h"

namespace backend {

namespace {

namespace r = records;

// 2000-01-01T00:00:00Z: the attack time of a player never attacked yet.
constexpr Timestamp kNeverAttacked{946684800LL * 1000000};
constexpr std::size_t kMaxTokenLength = 256;
constexpr std::size_t kMaxWritesPerCommit = 500;

// A missing document counts as version 0, so an expected version of 0 demands that the document
// does not exist yet. With version 4 stored and 3 expected, the write is aborted.
void CheckPrecondition(const Precondition& precondition, const std::optional<Document>& before,
                       const Write& write) {
  if (precondition.version) {
    const std::int64_t stored = before ? before->version : 0;
    if (stored != *precondition.version)
      throw Error(Error::Code::Aborted,
                  fmt::format("{}/{} changed since it was read (version {}, expected {})",
                              write.collection, write.id, stored, *precondition.version));
  }
  // Reached with a mismatch only, so a present document means the write wanted none, and a missing
  // one means it wanted one.
  if (precondition.exists && *precondition.exists != before.has_value())
    throw Error(before ? Error::Code::AlreadyExists : Error::Code::NotFound,
                fmt::format("{}/{} {}", write.collection, write.id,
                            before ? "already exists" : "does not exist"));
}

// The fields the write leaves in the document, before transforms.
Fields WrittenFields(const Write& write, const std::optional<Document>& current,
                     std::string_view id) {
  switch (write.kind) {
    case WriteKind::Update:
      if (!current)
        throw Error(Error::Code::NotFound,
                    fmt::format("{}/{} does not exist", write.collection, id));
      // An update is a merge that insists on an existing document.
      [[fallthrough]];
    case WriteKind::Merge: {
      Fields fields = current ? current->fields : Fields{};
      // A named field is replaced as a whole; fields the write does not name stay.
      for (const auto& [name, value] : write.fields)
        fields[name] = value;
      return fields;
    }
    case WriteKind::Create:
      if (current)
        throw Error(Error::Code::AlreadyExists,
                    fmt::format("{}/{} already exists", write.collection, id));
      return write.fields;
    // Unlike a merge, a set drops the stored fields that the write does not name.
    case WriteKind::Set:
      return write.fields;
    case WriteKind::Delete:
      if (!write.fields.empty() || !write.transforms.empty())
        throw Error(Error::Code::InvalidArgument, "a delete carries no fields");
      return {};
  }
  return {};
}

// The service's own records of what an accepted write did.
void RecordEffect(TxnWriter& txn, const WriteEffect& effect, const Caller& caller,
                  std::string_view id, const Fields& fields) {
  switch (effect.kind) {
    case WriteEffect::Kind::None:
      return;
    case WriteEffect::Kind::TakesLock:
      // The id is the defender's, the uid the attacker's. An earlier lock record under this id is
      // overwritten, which also restarts its age for the upkeep.
      txn.PutRecord(r::kLocks, id, {{"uid", caller.uid}, {"lockedAt", txn.commitTime()}});
      return;
    case WriteEffect::Kind::OpensDeposit:
      // The opponent field is dereferenced without a test, so a write with this effect must carry
      // "opponentUid".
      txn.PutRecord(r::kDeposits, id,
                    {{"uid", caller.uid},
                     {"opponentUid", fields.find("opponentUid")->second},
                     {"state", std::string(r::kDepositOpen)},
                     {"createdAt", txn.commitTime()},
                     {"lockedAt", effect.lockedAt}});
      return;
  }
}

// The steps depend on their order: the rules judge the document as it would be stored, and nothing
// is written until they and the size limit have passed.
WriteResult ApplyClientWrite(TxnWriter& txn, const Caller& caller, const Write& write,
                             const ServiceOptions& options) {
  CheckClientPath(write.collection, write.id, write.kind == WriteKind::Create);
  const std::string id = write.id.empty() ? RandomDocumentId() : write.id;
  // Compares with the document as it was before this transaction. Two writes of one commit may
  // therefore both expect version 3, although the first has already raised it to 4.
  CheckPrecondition(write.precondition, txn.Before(write.collection, id), write);
  // Here the earlier writes of the same commit do count. It is a copy because Put and Delete
  // change the cached entry that Get refers to.
  const std::optional<Document> current = txn.Get(write.collection, id);
  Fields fields = WrittenFields(write, current, id);
  if (write.kind != WriteKind::Delete)
    ApplyTransforms(fields, write.transforms, txn.commitTime());

  const WriteEffect effect = CheckWrite({caller, write, id, current, fields, txn, options});
  if (write.kind == WriteKind::Delete) {
    txn.Delete(write.collection, id);
    // Version 0 matches what a precondition sees for a missing document.
    return {id, 0};
  }
  // Measures the whole document after merge and transforms, so a small patch to a nearly full
  // document can be refused.
  if (EncodedSize(fields) > kMaxDocumentBytes)
    throw Error(Error::Code::TooLarge, fmt::format("{}/{} would exceed {} bytes", write.collection,
                                                   id, kMaxDocumentBytes));
  const std::int64_t version = txn.Put(write.collection, id, fields);
  // Written in the same transaction as the document, so a lock or deposit record cannot exist
  // without the write that caused it.
  RecordEffect(txn, effect, caller, id, fields);
  return {id, version};
}

Fields DefaultSettings(const ServiceOptions& options) {
  return {
      {"version", options.appVersion},
      {"isMaintenance", false},
      {"randomSeedRangeListEntityJson", std::string(kDefaultSeedTableJson)},
      {"adFrequency", std::int64_t{options.adFrequency}},
  };
}

}  // namespace

std::int64_t Micros(std::chrono::seconds duration) {
  return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
}

// A missing settings document, a missing field or a field that is not a string leaves the table
// empty, and the draw then uses its fallback range.
long long Service::Impl::DrawSeed(IStore& store, long long rank) {
  const std::optional<Document> settings = store.Get(r::kSettings, r::kSettingsId);
  std::vector<SeedRange> table;
  if (settings) {
    auto it = settings->fields.find("randomSeedRangeListEntityJson");
    if (it != settings->fields.end())
      if (const auto* text = std::get_if<std::string>(&it->second))
        table = ParseSeedTable(*text);
  }
  // The generator changes with each draw and is not thread-safe. The lock comes after the store
  // read, so a slow store does not hold up other draws.
  std::lock_guard lock(randomMutex);
  // The qualifier is needed because the member of the same name hides the free function.
  return backend::DrawSeed(table, rank, random);
}

Service::Service(std::shared_ptr<IStore> store, ServiceOptions options)
    : store_(std::move(store)), impl_(std::make_unique<Impl>(std::move(options))) {
  if (!store_)
    throw Error(Error::Code::InvalidArgument, "the service needs a store");
  // Both flags are set afresh inside the transaction body and read after the write returns, so the
  // log reports only a write that succeeded.
  bool created = false;
  bool versionChanged = false;
  store_->Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, Now());
    const std::optional<Document> settings = txn.Get(r::kSettings, r::kSettingsId);
    created = !settings;
    versionChanged = false;
    if (created) {
      txn.Put(r::kSettings, r::kSettingsId, DefaultSettings(impl_->options));
    } else if (impl_->options.followAppVersion) {
      const Value version = impl_->options.appVersion;
      auto stored = settings->fields.find("version");
      // Merging only on a difference keeps the document's version unchanged when the same build
      // starts again.
      versionChanged = stored == settings->fields.end() || stored->second != version;
      if (versionChanged)
        txn.Merge(r::kSettings, r::kSettingsId, Fields{{"version", version}});
    }
  });
  if (created)
    spdlog::info("created the settings document (version {})", impl_->options.appVersion);
  if (versionChanged)
    spdlog::info("the settings document follows this build (version {})",
                 impl_->options.appVersion);
}

Service::~Service() = default;

// Microseconds since the Unix epoch when the system clock is used.
Timestamp Service::Now() const {
  if (impl_->options.clock)
    return impl_->options.clock();
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return {std::chrono::duration_cast<std::chrono::microseconds>(since).count()};
}

SignInResult Service::SignInAnonymously() {
  SignInResult result{RandomUrlSafeId(kUidLength), NewToken()};
  const std::string hash = TokenHash(result.token);
  store_->Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, Now());
    // Throwing here keeps an existing account from being overwritten and its token from passing to
    // a new uid.
    if (txn.Get(r::kAccounts, hash))
      throw Error(Error::Code::Internal, "a new token collided with a known one");
    txn.Put(r::kAccounts, hash, {{"uid", result.uid}, {"createdAt", txn.commitTime()}});
  });
  // The cache is filled after the transaction, so a sign-in that fails in the store leaves no
  // token that Authenticate would accept.
  std::unique_lock lock(impl_->accountsMutex);
  impl_->knownAccounts.emplace(hash, result.uid);
  return result;
}

// Known hashes are answered from memory under a shared lock, so callers do not block one another.
// A miss reads the store, and only a found account is cached.
Caller Service::Authenticate(std::string_view token) {
  if (token.empty())
    throw Error(Error::Code::Unauthenticated, "no token");
  // Refuses overlong input before any hashing is done on it; 256 characters still pass.
  if (token.size() > kMaxTokenLength)
    throw Error(Error::Code::Unauthenticated, "unknown token");
  const std::string hash = TokenHash(token);
  {
    std::shared_lock lock(impl_->accountsMutex);
    auto it = impl_->knownAccounts.find(hash);
    if (it != impl_->knownAccounts.end())
      return {it->second};
  }
  const std::optional<Document> account = store_->Get(r::kAccounts, hash);
  // An account without a "uid", or with one that is not a string, is treated like an unknown
  // token.
  const auto* uid = account && account->fields.contains("uid")
                        ? std::get_if<std::string>(&account->fields.find("uid")->second)
                        : nullptr;
  if (!uid)
    throw Error(Error::Code::Unauthenticated, "unknown token");
  std::unique_lock lock(impl_->accountsMutex);
  // Two threads may miss at the same time and both get here; emplace keeps the first entry, and
  // both read the same account.
  impl_->knownAccounts.emplace(hash, *uid);
  return {*uid};
}

std::optional<Document> Service::Get(const Caller& caller, std::string_view collection,
                                     std::string_view id) {
  // The path is checked before the store is read; rules that depend on the content can only run on
  // the loaded document.
  CheckReadPath(caller, collection, id);
  std::optional<Document> document = store_->Get(collection, id);
  if (document)
    CheckReadDocument(caller, *document);
  return document;
}

std::vector<Document> Service::RunQuery(const Caller& caller, const Query& query) {
  CheckQuery(caller, query);
  std::vector<Document> documents = store_->RunQuery(query);
  // Documents are dropped after the store has run the query, so the answer can be shorter than the
  // query's limit even if more readable documents exist.
  std::erase_if(documents,
                [&](const Document& document) { return !MayReadInQuery(caller, document); });
  return documents;
}

CommitResult Service::Commit(const Caller& caller, const std::vector<Write>& writes) {
  if (caller.uid.empty())
    throw Error(Error::Code::Unauthenticated, "not signed in");
  if (writes.size() > kMaxWritesPerCommit)
    throw Error(Error::Code::InvalidArgument,
                fmt::format("a commit holds at most {} writes", kMaxWritesPerCommit));
  CommitResult result;
  store_->Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, Now());
    // Assigning the whole result clears writes collected by an earlier run of this body. All
    // writes share this one commit time.
    result = {txn.commitTime(), {}};
    // One writer serves the whole list, so a later write and its rule check see what the earlier
    // ones did. An error in any of them leaves the body as an exception.
    for (const Write& write : writes)
      result.writes.push_back(ApplyClientWrite(txn, caller, write, impl_->options));
  });
  return result;
}

nlohmann::json Service::CallFunction(const Caller& caller, std::string_view name,
                                     const nlohmann::json& data) {
  // The clock is passed as a callback, so the function follows the clock set in the options.
  if (name == "battleFinish")
    return FinishBattle(caller, data, *store_, impl_->options, [this] { return Now(); });
  throw Error(Error::Code::NotFound, fmt::format("no function \"{}\"", name));
}

void Service::SeedRival(const Rival& rival) {
  if (!IsValidId(rival.uid))
    throw Error(Error::Code::InvalidArgument, "a rival's uid must be a valid id");
  if (std::string problem = FortressTextProblem(rival.craftEntityJson); !problem.empty())
    throw Error(Error::Code::InvalidArgument, "rival " + rival.uid + ": " + problem);
  if (!IsJsonObjectText(rival.levelEntityJson))
    throw Error(Error::Code::InvalidArgument, "rival " + rival.uid + ": bad levelEntityJson");
  // Drawn before the transaction because it reads the settings through the store itself. For a
  // rival that already exists the seed goes unused.
  const long long seed = impl_->DrawSeed(*store_, rival.rank);
  store_->Write([&](WriteTxn& raw) {
    TxnWriter txn(raw, Now());
    // Either document is enough to stop, so a real player's data or a rival's later progress is
    // not overwritten.
    if (txn.Get(r::kUsers, rival.uid) || txn.Get(r::kStatus, rival.uid))
      return;
    txn.Put(r::kUsers, rival.uid,
            {{"craftEntityJson", rival.craftEntityJson},
             {"levelEntityJson", rival.levelEntityJson},
             {"gold", std::int64_t{0}},
             {"gem", std::int64_t{0}},
             {"isTestAcount", false}});
    txn.Put(r::kStatus, rival.uid,
            {{"state", std::string("offline")},
             {"lastChanged", txn.commitTime()},
             {"lastBeingAttacked", kNeverAttacked},
             {"isInBattle", false},
             {"rank", std::int64_t{rival.rank}},
             {"battleRandom", std::int64_t{seed}},
             {"isOnlineBattleReady", true},
             {"name", rival.name}});
  });
}

}  // namespace backend
