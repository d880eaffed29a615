/*
 * Judges a client's reads, queries and writes before they take effect, returning normally when
 * they are allowed and throwing Error when they are not. CheckWrite is the entry for writes: it
 * sends each collection to its own rule, and the rules for a player's own documents and for
 * deposits run the write through a table of field specs. The rules keep no state here, so stored
 * documents, ranks and locks come from the WriteCheck and its transaction. A battle needs two
 * writes in order: a lock on the opponent's status, then a deposit that CheckDepositWrite accepts
 * only while that lock is held and recent.
 */
#include "backend/core/AccessRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include <fmt/format.h>

#include "backend/core/Ids.h"
#include "backend/core/Records.h"
#include "backend/core/Validation.h"
#include "backend/protocol/Stakes.h"

namespace backend {

namespace {

namespace r = records;

// CheckClientPath refuses a collection that is not listed here, which keeps the server's own
// kLocks and kDeposits records out of a client's reach.
constexpr std::array<std::string_view, 5> kClientCollections = {
    r::kUsers, r::kStatus, r::kRewardDeposits, r::kBattleHistories, r::kSettings};
constexpr std::size_t kMaxNameLength = 32;
// Stakes are floating-point, so a client's figures may differ from the server's by this much and
// still match.
constexpr double kStakesTolerance = 1e-9;

[[noreturn]] void Deny(const std::string& why) {
  throw Error(Error::Code::PermissionDenied, why);
}
[[noreturn]] void Invalid(const std::string& why) {
  throw Error(Error::Code::InvalidArgument, why);
}

// ---- field schemas ----

enum class Type { String, Integer, Number, Bool, Timestamp };

// Empty when the text is acceptable, otherwise what is wrong with it.
using TextCheck = std::string (*)(std::string_view);

// The tables below fill this by position, so the order of the members matters: a flag added in the
// middle would shift the meaning of the existing rows.
struct FieldSpec {
  std::string_view name;
  Type type;
  TextCheck check = nullptr;
  bool serverTimeOnly = false;  // only a server-timestamp transform may write it
  bool setOnce = false;         // written by the player only while the stored document lacks it
  bool nullable = false;
};

std::string CheckFortress(std::string_view text) {
  return FortressTextProblem(text);
}
std::string CheckJsonObject(std::string_view text) {
  return IsJsonObjectText(text) ? "" : "is not a JSON object text";
}
std::string CheckStringArray(std::string_view text) {
  return IsJsonStringArrayText(text) ? "" : "is not a JSON array of strings";
}
std::string CheckPresenceState(std::string_view text) {
  return text == "online" || text == "offline" ? "" : "must be \"online\" or \"offline\"";
}
// The limit applies to the length Utf8Length reports, not to bytes, so a name in a multi-byte
// script is not cut short by its encoding.
std::string CheckName(std::string_view text) {
  return Utf8Length(text) <= kMaxNameLength
             ? ""
             : fmt::format("is longer than {} characters", kMaxNameLength);
}

constexpr FieldSpec kUserFields[] = {
    {"craftEntityJson", Type::String, &CheckFortress},
    {"levelEntityJson", Type::String, &CheckJsonObject},
    {"gold", Type::Integer},
    {"gem", Type::Integer},
    {"isTestAcount", Type::Bool},
    {"paymentIdsJson", Type::String, &CheckStringArray},
};

// The two set-once fields can be given a first value by the player; after that only a write that
// leaves the same value passes CheckFields.
constexpr FieldSpec kOwnStatusFields[] = {
    {"state", Type::String, &CheckPresenceState},
    {"lastChanged", Type::Timestamp, nullptr, /*serverTimeOnly=*/true},
    {"lastBeingAttacked", Type::Timestamp},
    {"isInBattle", Type::Bool, nullptr, false, /*setOnce=*/true},
    {"rank", Type::Integer, nullptr, false, /*setOnce=*/true},
    {"battleRandom", Type::Integer},
    {"isOnlineBattleReady", Type::Bool},
    {"name", Type::String, &CheckName},
};

constexpr FieldSpec kDepositFields[] = {
    {"uid", Type::String},
    {"opponentUid", Type::String},
    {"victoryRank", Type::Number},
    {"defeatRank", Type::Number},
    {"gold", Type::Integer},
    {"levelEntityJson", Type::String, nullptr, false, false, /*nullable=*/true},
    {"unitProductionDictEntityJson", Type::String, nullptr, false, false, true},
    {"name", Type::String, nullptr, false, false, true},
    {"rank", Type::Integer},
    {"opponentName", Type::String, nullptr, false, false, true},
    {"opponentRank", Type::Integer},
};
// CheckDepositWrite dereferences these fields without testing for them again, so a field it reads
// directly must stay in this list.
constexpr std::string_view kRequiredDepositFields[] = {"uid", "opponentUid", "victoryRank",
                                                       "defeatRank", "gold"};

// A Number may be an integer or a finite double. NaN must be kept out because each comparison with
// it is false, so the "differs by more than the tolerance" test on the stakes would let it pass.
bool HasType(const Value& value, Type type) {
  switch (type) {
    case Type::String:
      return std::holds_alternative<std::string>(value);
    case Type::Integer:
      return std::holds_alternative<std::int64_t>(value);
    case Type::Number:
      return std::holds_alternative<std::int64_t>(value) ||
             (std::holds_alternative<double>(value) && std::isfinite(std::get<double>(value)));
    case Type::Bool:
      return std::holds_alternative<bool>(value);
    case Type::Timestamp:
      return std::holds_alternative<Timestamp>(value);
  }
  return false;
}

const char* TypeName(Type type) {
  switch (type) {
    case Type::String:
      return "a string";
    case Type::Integer:
      return "an integer";
    case Type::Number:
      return "a number";
    case Type::Bool:
      return "a boolean";
    case Type::Timestamp:
      return "a timestamp";
  }
  return "?";
}

// Returns a pointer into the static table, or null for a field the schema does not know.
template <std::size_t N>
const FieldSpec* FindSpec(const FieldSpec (&specs)[N], std::string_view name) {
  for (const FieldSpec& spec : specs)
    if (spec.name == name)
      return &spec;
  return nullptr;
}

// The fields a write names, by its values and its transforms.
std::set<std::string, std::less<>> TouchedFields(const Write& write) {
  std::set<std::string, std::less<>> names;
  for (const auto& [name, value] : write.fields)
    names.insert(name);
  for (const FieldTransform& transform : write.transforms)
    names.insert(transform.field);
  return names;
}

// Null is settled first, since it would fail the type test. The UTF-8 test then precedes the
// field's own check, so a TextCheck only sees well-formed text.
void CheckStoredValue(const FieldSpec& spec, const Value& value, std::string_view collection) {
  if (spec.nullable && std::holds_alternative<std::monostate>(value))
    return;
  if (!HasType(value, spec.type))
    Invalid(fmt::format("{} \"{}\" must be {}", collection, spec.name, TypeName(spec.type)));
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (Utf8Length(*text) == std::string_view::npos)
      Invalid(fmt::format("{} \"{}\" is not valid UTF-8", collection, spec.name));
    if (spec.check) {
      if (std::string problem = spec.check(*text); !problem.empty())
        Invalid(fmt::format("{} \"{}\" {}", collection, spec.name, problem));
    }
  }
}

// Every named field is known and holds a value of its type; fields that take the server time
// come from a transform only; set-once fields keep their stored value.
template <std::size_t N>
void CheckFields(const WriteCheck& check, const FieldSpec (&specs)[N]) {
  // The values checked are those of the result, not of the write, so what a transform produces
  // must fit the schema too. A named field that is missing from the result has no value to check.
  const std::string_view collection = check.write.collection;
  for (const std::string& name : TouchedFields(check.write)) {
    const FieldSpec* spec = FindSpec(specs, name);
    if (!spec)
      Invalid(fmt::format("unknown field \"{}\" in {}", name, collection));
    if (spec->serverTimeOnly && check.write.fields.contains(name))
      Invalid(fmt::format("{} \"{}\" takes the server time only", collection, name));
    auto value = check.result.find(name);
    if (value != check.result.end())
      CheckStoredValue(*spec, value->second, collection);
  }
  // Without a stored document there is nothing to preserve, and set-once fields may take their
  // first value.
  if (!check.stored)
    return;
  // This walks the whole table rather than the touched fields, so a write that drops a set-once
  // field by replacing the document is caught as well. With a stored rank of 120, a result with
  // 120 passes, while 130 or no rank is denied.
  for (const FieldSpec& spec : specs) {
    if (!spec.setOnce)
      continue;
    auto stored = check.stored->fields.find(spec.name);
    if (stored == check.stored->fields.end())
      continue;
    auto now = check.result.find(spec.name);
    if (now == check.result.end() || now->second != stored->second)
      Deny(fmt::format("{} \"{}\" is kept by the server once set", collection, spec.name));
  }
}

// A missing field or a value of another type counts as not true, because variants holding
// different alternatives compare unequal.
bool IsTrue(const Fields& fields, std::string_view name) {
  auto it = fields.find(name);
  return it != fields.end() && it->second == Value{true};
}

Value FieldOf(const Document& document, std::string_view name) {
  auto it = document.fields.find(name);
  return it == document.fields.end() ? Value{} : it->second;
}

// A missing status document, a missing rank and a rank that is not an integer all give the default
// rank.
std::int64_t StoredRank(TxnWriter& txn, std::string_view uid) {
  const std::optional<Document>& status = txn.Get(r::kStatus, uid);
  if (status) {
    auto it = status->fields.find("rank");
    if (it != status->fields.end())
      if (const auto* rank = std::get_if<std::int64_t>(&it->second))
        return *rank;
  }
  return r::kDefaultRank;
}

// Needs a value already checked as Type::Number; std::get throws on anything but a double here.
double AsDouble(const Value& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value))
    return static_cast<double>(*i);
  return std::get<double>(value);
}

// ---- the rules by collection ----

void CheckUserWrite(const WriteCheck& check) {
  if (check.id != check.caller.uid)
    Deny("another player's user document is never written");
  if (check.write.kind == WriteKind::Delete)
    Deny("user documents are not deleted");
  CheckFields(check, kUserFields);
}

// The matchmaking lock on another player: isInBattle true and a fresh seed, stamped with the
// server time, on a ready player that nobody holds.
WriteEffect CheckLockWrite(const WriteCheck& check) {
  const Write& write = check.write;
  // The exact sizes make this a closed shape: with two fields and one transform, nothing else can
  // ride along with the lock. The order of the terms matters too, as contains() guards the find()
  // and the size test guards transforms[0].
  const bool lockShape =
      (write.kind == WriteKind::Merge || write.kind == WriteKind::Update) &&
      write.fields.size() == 2 && IsTrue(write.fields, "isInBattle") &&
      write.fields.contains("battleRandom") &&
      std::holds_alternative<std::int64_t>(write.fields.find("battleRandom")->second) &&
      write.transforms.size() == 1 && write.transforms[0].field == "lastBeingAttacked" &&
      write.transforms[0].kind == FieldTransform::Kind::ServerTimestamp;
  if (!lockShape)
    Deny(
        "another player's status takes only the lock (isInBattle, battleRandom, "
        "lastBeingAttacked)");
  if (!check.stored)
    Deny("the opponent has no status document");
  // The test uses the document as the commit sees it, so when two players go for the same
  // opponent, the later one finds isInBattle already true.
  if (IsTrue(check.stored->fields, "isInBattle"))
    Deny("the opponent is already in a battle");
  if (!IsTrue(check.stored->fields, "isOnlineBattleReady"))
    Deny("the opponent is not ready for online battles");
  return {WriteEffect::Kind::TakesLock, check.txn.commitTime()};
}

WriteEffect CheckStatusWrite(const WriteCheck& check) {
  if (check.write.kind == WriteKind::Delete)
    Deny("status documents are not deleted");
  // Ownership picks the rule: players write their own status by the schema, and someone else's
  // only in the form of the lock.
  if (check.id != check.caller.uid)
    return CheckLockWrite(check);
  CheckFields(check, kOwnStatusFields);
  return {};
}

WriteEffect CheckDepositWrite(const WriteCheck& check) {
  const Write& write = check.write;
  // The id is tested on the write itself, because check.id already holds the generated one.
  if (write.kind != WriteKind::Create || !write.id.empty())
    Deny("reward deposits are only created, with a generated id");
  if (!write.transforms.empty())
    Invalid("reward deposits take no transforms");
  CheckFields(check, kDepositFields);
  for (std::string_view name : kRequiredDepositFields)
    if (!check.result.contains(name))
      Invalid(fmt::format("rewardDeposits \"{}\" is missing", name));

  // std::get cannot fail here: the loop above proved that both fields are present, and CheckFields
  // that they are strings, as neither is nullable.
  const std::string& uid = std::get<std::string>(check.result.find("uid")->second);
  const std::string& opponent = std::get<std::string>(check.result.find("opponentUid")->second);
  if (uid != check.caller.uid)
    Deny("a reward deposit's \"uid\" must be the caller");
  // The opponent's id becomes a document key in the lookup below, so its form is checked first.
  if (opponent == check.caller.uid || !IsValidId(opponent))
    Deny("a reward deposit's \"opponentUid\" must name another player");

  // The lock must exist, name the caller and carry a timestamp. A lock held by another player is
  // refused just like a missing one.
  const std::optional<Document>& lock = check.txn.Get(r::kLocks, opponent);
  const Value lockedAtValue = lock ? FieldOf(*lock, "lockedAt") : Value{};
  if (!lock || FieldOf(*lock, "uid") != Value{check.caller.uid} ||
      !std::holds_alternative<Timestamp>(lockedAtValue))
    Deny("the opponent is not locked by the caller");
  const Timestamp lockedAt = std::get<Timestamp>(lockedAtValue);
  const auto window =
      std::chrono::duration_cast<std::chrono::microseconds>(check.options.depositLockWindow);
  // An age equal to the window still passes. With a window of 60 seconds, 60,000,000 microseconds
  // is accepted and 60,000,001 is denied.
  if (check.txn.commitTime().micros - lockedAt.micros > window.count())
    Deny("the opponent's lock is too old for a reward deposit");

  // The stakes are recomputed from the ranks in the status documents, not from the "rank" and
  // "opponentRank" the client put in the deposit. The opponent's rank goes first; swapping the
  // arguments would swap the players' roles.
  const RewardRank stakes = GetRewardRank(static_cast<int>(StoredRank(check.txn, opponent)),
                                          static_cast<int>(StoredRank(check.txn, uid)));
  const double victory = AsDouble(check.result.find("victoryRank")->second);
  const double defeat = AsDouble(check.result.find("defeatRank")->second);
  if (std::abs(victory - stakes.victory) > kStakesTolerance ||
      std::abs(defeat - stakes.defeat) > kStakesTolerance)
    Deny(fmt::format("the stakes must be victory {} and defeat {}", stakes.victory, stakes.defeat));
  // The comparison includes the type, so the amount must be stored as an integer.
  if (check.result.find("gold")->second != Value{std::int64_t{kDepositGold}})
    Deny(fmt::format("a reward deposit's gold must be {}", kDepositGold));
  // Hands on the lock's time so that this deposit can be tied to this one lock; the settlement
  // compares the two times.
  return {WriteEffect::Kind::OpensDeposit, lockedAt};
}

// The view points into the document and must not outlive it. Missing and non-text fields read as
// empty.
std::string_view TextField(const Document& document, std::string_view name) {
  auto it = document.fields.find(name);
  if (it == document.fields.end())
    return {};
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? std::string_view(*text) : std::string_view();
}

bool HasEqualityOn(const Query& query, std::string_view field, const std::string& uid) {
  return std::ranges::any_of(query.filters, [&](const Filter& filter) {
    return filter.field == field && filter.op == FilterOp::Equal && filter.value == Value{uid};
  });
}

void RequireSignedIn(const Caller& caller) {
  if (caller.uid.empty())
    throw Error(Error::Code::Unauthenticated, "not signed in");
}

}  // namespace

void CheckClientPath(std::string_view collection, std::string_view id, bool allowEmptyId) {
  if (std::ranges::find(kClientCollections, collection) == kClientCollections.end())
    Deny(fmt::format("collection \"{}\" is not reachable", collection));
  if (!(allowEmptyId && id.empty()) && !IsValidId(id))
    Invalid("a document id must be 1 to 128 characters of A-Z, a-z, 0-9, _ and -");
}

// Of the settings collection a single document is open to clients, so the id is enough to refuse
// the others before a fetch.
void CheckReadPath(const Caller& caller, std::string_view collection, std::string_view id) {
  RequireSignedIn(caller);
  CheckClientPath(collection, id);
  if (collection == r::kSettings && id != r::kSettingsId)
    Deny("only the settings document \"1\" is readable");
}

// Expects a signed-in caller: TextField gives an empty text for a missing owner, which would equal
// an empty uid. Collections without a rule here pass.
void CheckReadDocument(const Caller& caller, const Document& document) {
  if (document.collection == r::kRewardDeposits && TextField(document, "uid") != caller.uid)
    Deny("a reward deposit is readable by its attacker only");
  if (document.collection == r::kBattleHistories && TextField(document, "uid") != caller.uid &&
      TextField(document, "opponentUid") != caller.uid)
    Deny("a battle history is readable by its two players only");
}

void CheckQuery(const Caller& caller, const Query& query) {
  RequireSignedIn(caller);
  // "-" is a placeholder that satisfies IsValidId, so only the collection is really tested.
  CheckClientPath(query.collection, "-");
  if (query.collection == r::kRewardDeposits)
    Deny("reward deposits cannot be queried");
  if (query.collection == r::kBattleHistories && !HasEqualityOn(query, "uid", caller.uid) &&
      !HasEqualityOn(query, "opponentUid", caller.uid))
    Deny("a battle history query must filter \"uid\" or \"opponentUid\" on the caller");
  // Zero is accepted.
  if (query.limit < 0)
    Invalid("a query limit cannot be negative");
}

// Turns the throwing check into a yes or no, so that one hidden document need not fail a whole
// query. Settings are handled apart because their rule depends on the id and sits in
// CheckReadPath, not in CheckReadDocument.
bool MayReadInQuery(const Caller& caller, const Document& document) {
  if (document.collection == r::kSettings)
    return document.id == r::kSettingsId;
  try {
    CheckReadDocument(caller, document);
    return true;
  } catch (const Error&) {
    return false;
  }
}

WriteEffect CheckWrite(const WriteCheck& check) {
  RequireSignedIn(check.caller);
  const std::string_view collection = check.write.collection;
  if (collection == r::kUsers) {
    CheckUserWrite(check);
    return {};
  }
  if (collection == r::kStatus)
    return CheckStatusWrite(check);
  if (collection == r::kRewardDeposits)
    return CheckDepositWrite(check);
  // Settings and battle histories end here: clients can read them under the rules above but not
  // write them. Deny does not return, so no result is needed after it.
  Deny(fmt::format("clients do not write {}", collection));
}

}  // namespace backend
