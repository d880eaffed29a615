/*
 * Prepares and plays an online battle against a server process, over HTTP as a client would. The
 * calls depend on each other in order: SeedDefenders writes to the database directly, StartServer
 * launches the process on it, NewAttacker signs in, and then TryLock, AddDeposit and BattleFinish
 * act on the ids gained so far. Preparing calls throw std::runtime_error on an unexpected answer,
 * BattleFinish hands its answer back unjudged, and the reading helpers record a test failure and
 * return a default. Both players have the same fixed rank, from which the stakes are computed.
 */
#include "LiveServer.h"

#include <filesystem>
#include <random>

#include "backend/core/Service.h"
#include "backend/protocol/Json.h"
#include "backend/protocol/Stakes.h"

namespace servertest {
namespace {

using backend::Fields;
using nlohmann::json;

// The seeded defenders, the attackers' status and the stakes all use this rank. The battle tests
// spell out 500 and the payouts that follow from it, so a change here has to be made there too.
constexpr int RANK = 500;

// Two draws joined as text, to keep the log names of test processes running at the same time
// apart.
std::string RandomSuffix() {
  std::random_device device;
  return std::to_string(device()) + std::to_string(device());
}

// The outer braces build an object with the one member "fields"; the values inside carry their
// type, as in {"gold":{"integerValue":"0"}}.
json Body(const Fields& fields) {
  return {{"fields", backend::FieldsToJson(fields)}};
}

void RequireOk(const testsupport::HttpResponse& response, const std::string& what) {
  if (response.status != 200)
    throw std::runtime_error(what + " answered " + std::to_string(response.status) + ": " +
                             response.body);
}

// The pointer leads into the document and lasts only as long as it does. Null means that the field
// is absent, which callers tell apart from a field of another type.
const backend::Value* FieldOf(const backend::Document& document, const std::string& field) {
  const auto it = document.fields.find(field);
  return it == document.fields.end() ? nullptr : &it->second;
}

}  // namespace

void LiveServerTest::SetUp() {
  StoreTest::SetUp();
  logPath_ = (std::filesystem::temp_directory_path() / ("siege-server-" + RandomSuffix() + ".log"))
                 .string();
}

void LiveServerTest::TearDown() {
  // The process object goes first, while its log file and the fixture's database still exist.
  // Resetting is harmless when no server was started or KillServer already ran, and remove()
  // accepts a missing file.
  server_.reset();
  std::filesystem::remove(logPath_);
  StoreTest::TearDown();
}

std::string LiveServerTest::DefenderId(int n) {
  return "defender-" + std::to_string(n);
}

void LiveServerTest::SeedDefenders(int count) {
  // A store of its own on the same database, closed when this function returns and so before
  // StartServer is called.
  backend::Service service(OpenAnother());
  for (int n = 0; n < count; ++n)
    service.SeedRival({.uid = DefenderId(n),
                       .name = "defender " + std::to_string(n),
                       .rank = RANK,
                       .craftEntityJson = R"({"CraftItems":[],"MiniCrystals":[]})",
                       .levelEntityJson = "{}"});
}

void LiveServerTest::StartServer() {
  testsupport::ServerProcessOptions options;
  // Database and log path are the same at each start, so a server started after KillServer finds
  // the data that its predecessor stored.
  options.db = url();
  options.logPath = logPath_;
  // emplace destroys a process object that is still held before it builds the new one.
  server_.emplace(std::move(options));
}

void LiveServerTest::KillServer() {
  // Needs a started server, since an empty optional must not be dereferenced. Afterwards server()
  // and the helpers that ask for its base URL are off limits until StartServer runs again.
  server_->Kill();
  server_.reset();
}

Player LiveServerTest::NewAttacker(const std::string& name) {
  Player player{.uid = {},
                .client = std::make_unique<testsupport::HttpTestClient>(server_->baseUrl())};
  // The uid comes from the sign-in and is part of both document paths below, so this has to happen
  // first.
  player.uid = player.client->SignIn();
  RequireOk(player.client->Put(
                "/v1/documents/status/" + player.uid,
                Body({{"name", name},
                      {"rank", std::int64_t{RANK}},
                      {"isInBattle", false},
                      {"isOnlineBattleReady", true},
                      {"battleRandom", std::int64_t{5}},
                      {"lastBeingAttacked", backend::ParseRfc3339("2000-01-01T00:00:00Z")}})),
            "the attacker's status");
  RequireOk(player.client->Put("/v1/documents/users/" + player.uid,
                               Body({{"gold", std::int64_t{0}},
                                     {"gem", std::int64_t{0}},
                                     {"levelEntityJson", std::string("{}")}})),
            "the attacker's user document");
  return player;
}

std::unique_ptr<testsupport::HttpTestClient> LiveServerTest::SecondConnection(
    const Player& player) {
  // Takes the address of the server running now and only the token from the player. After a
  // restart this also replaces a player's dead connection, as long as the old client object still
  // exists to give its token.
  auto client = std::make_unique<testsupport::HttpTestClient>(server_->baseUrl());
  client->SetToken(player.client->token());
  return client;
}

LockResult TryLock(testsupport::HttpTestClient& client, const std::string& defender) {
  const std::string path = "/v1/documents/status/" + defender;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const testsupport::HttpResponse read = client.Get(path);
    if (read.status != 200)
      throw std::runtime_error("GET " + path + " answered " + read.body);
    const backend::Document status = backend::DocumentFromJson(read.json);
    // A status without the field counts as unlocked; only a stored true refuses.
    const backend::Value* locked = FieldOf(status, "isInBattle");
    if (locked && *locked == backend::Value(true))
      return LockResult::Refused;
    // The version ties the commit to the status just read. If two players both read version 7 as
    // unlocked, the first commit changes the document, the second is aborted, and its next read
    // finds the lock and answers Refused.
    backend::Write lock{.kind = backend::WriteKind::Merge,
                        .collection = "status",
                        .id = defender,
                        .fields = {{"isInBattle", true}, {"battleRandom", std::int64_t{1500}}},
                        .transforms = {{.field = "lastBeingAttacked",
                                        .kind = backend::FieldTransform::Kind::ServerTimestamp,
                                        .by = {}}},
                        .precondition = {.version = status.version, .exists = std::nullopt}};
    const testsupport::HttpResponse commit =
        client.Post("/v1/commit", backend::WritesToJson({lock}));
    if (commit.status == 200)
      return LockResult::Locked;
    // The error code decides, not the HTTP status, because AlreadyExists is also sent as 409 and
    // must not lead to another attempt.
    if (backend::ErrorFromJson(commit.status, commit.json).code() != backend::Error::Code::Aborted)
      throw std::runtime_error("the lock commit of " + defender + " answered " + commit.body);
  }
  return LockResult::Aborted;
}

std::string AddDeposit(Player& attacker, const std::string& defender) {
  // Equal ranks on both sides. BattleFinish computes its stakes from the same call, so the deposit
  // and the later request carry the same figures.
  const backend::RewardRank stakes = backend::GetRewardRank(RANK, RANK);
  const testsupport::HttpResponse created = attacker.client->Post(
      "/v1/documents/rewardDeposits", Body({{"uid", attacker.uid},
                                            {"opponentUid", defender},
                                            {"victoryRank", stakes.victory},
                                            {"defeatRank", stakes.defeat},
                                            {"gold", std::int64_t{backend::kDepositGold}},
                                            {"levelEntityJson", std::string("{}")},
                                            {"unitProductionDictEntityJson", std::string("{}")},
                                            {"name", std::string("attacker")},
                                            {"rank", std::int64_t{RANK}},
                                            {"opponentName", std::string("defender")},
                                            {"opponentRank", std::int64_t{RANK}}}));
  if (created.status != 200)
    throw std::runtime_error("the deposit answered " + created.body);
  // The path above names no id, so the server's answer is the only source of it; at() throws if it
  // is missing.
  return created.json.at("id").get<std::string>();
}

testsupport::HttpResponse BattleFinish(testsupport::HttpTestClient& client,
                                       const std::string& attackerUid, const std::string& deposit,
                                       const std::string& defender, int star) {
  const backend::RewardRank stakes = backend::GetRewardRank(RANK, RANK);
  // Plain JSON numbers and strings, unlike the typed values of the deposit's fields: this is the
  // argument of a function call, not a document.
  const json request = {{"uid", attackerUid},
                        {"rewardDepositId", deposit},
                        {"opponentUid", defender},
                        {"star", star},
                        {"victoryRank", stakes.victory},
                        {"defeatRank", stakes.defeat},
                        {"gold", backend::kDepositGold},
                        {"levelEntityJson", "{}"},
                        {"unitProductionDictEntityJson", "{}"},
                        {"name", "attacker"},
                        {"rank", RANK},
                        {"opponentName", "defender"},
                        {"opponentRank", RANK},
                        {"opponentCraftEntityJson", R"({"CraftItems":[],"MiniCrystals":[]})"},
                        {"opponentLevelEntityJson", "{}"}};
  // The argument travels under "data". The response is returned whatever its status, so a test can
  // judge it; a star out of range is passed on as given.
  return client.Post("/v1/functions/battleFinish", {{"data", request}});
}

backend::Document ReadDocument(testsupport::HttpTestClient& client, const std::string& collection,
                               const std::string& id) {
  const testsupport::HttpResponse read = client.Get("/v1/documents/" + collection + "/" + id);
  // Non-fatal, so a failed read yields an empty document and the field helpers then report what
  // they miss, instead of an exception ending the test.
  EXPECT_EQ(read.status, 200) << collection << "/" << id << ": " << read.body;
  return read.status == 200 ? backend::DocumentFromJson(read.json) : backend::Document{};
}

std::int64_t IntegerField(const backend::Document& document, const std::string& field) {
  const backend::Value* value = FieldOf(document, field);
  // get_if matches the exact type: a rank stored as the double 500.0 counts as a failure here, not
  // as 500.
  const auto* number = value ? std::get_if<std::int64_t>(value) : nullptr;
  EXPECT_TRUE(number) << document.collection << "/" << document.id << " has no integer " << field;
  return number ? *number : 0;
}

bool BoolField(const backend::Document& document, const std::string& field) {
  const backend::Value* value = FieldOf(document, field);
  const auto* flag = value ? std::get_if<bool>(value) : nullptr;
  EXPECT_TRUE(flag) << document.collection << "/" << document.id << " has no bool " << field;
  // The fallback false looks like a real stored false, so the failure recorded above is what tells
  // them apart.
  return flag && *flag;
}

}  // namespace servertest
