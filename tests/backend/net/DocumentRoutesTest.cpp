// The HTTP routes against a real server: sign-in, documents, query, commit, functions and the
// errors each one reports.
#include <gmock/gmock.h>

#include "backend/net/ServerFixture.h"

#include <fmt/format.h>
#include "backend/protocol/Json.h"
#include "backend/protocol/Stakes.h"

namespace backend::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::HttpRequest;
using testsupport::HttpResponse;

// The parameter type turns a plain literal such as 100 into a 64-bit integer before it is encoded,
// so the tests need no casts.
json Int(std::int64_t value) {
  return ValueToJson(value);
}

// Inserts both parts as they are, without URL escaping, so they must not contain characters such
// as '/' or '?'.
std::string DocPath(std::string_view collection, std::string_view id) {
  return fmt::format("/v1/documents/{}/{}", collection, id);
}

// The status code is checked twice, in the HTTP status line and in the error body, because the two
// must agree. The message is matched as a substring, and an empty one accepts whatever text comes
// back.
void ExpectError(const HttpResponse& response, int status, std::string_view name,
                 std::string_view message) {
  EXPECT_EQ(response.status, status) << response.body;
  EXPECT_EQ(response.json["error"]["code"], status) << response.body;
  EXPECT_EQ(response.json["error"]["status"], name) << response.body;
  EXPECT_THAT(response.json["error"]["message"].get<std::string>(), HasSubstr(message));
}

// Adds nothing to ServerTest; the separate name gives these tests their own suite, which is
// instantiated per engine at the end.
class DocumentRoutesTest : public ServerTest {};

TEST_P(DocumentRoutesTest, HealthAndSignInOnOneKeptAliveConnection) {
  auto http = Client();
  const HttpResponse health = http->Get("/v1/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.json, json({{"status", "ok"}, {"engine", store().engineName()}}));

  const std::string first = http->SignIn();
  const std::string firstToken = http->token();
  const std::string second = http->SignIn();
  // Signing in again on the same client creates a second account and replaces the client's token;
  // it does not renew the first.
  EXPECT_NE(first, second);
  EXPECT_NE(firstToken, http->token());
  EXPECT_EQ(http->Get("/v1/documents/settings/1").status, 200);
  // Four requests have been answered by now, so a count of one shows that the server kept the
  // connection open after each of them.
  EXPECT_EQ(http->connectionsOpened(), 1);
}

// Follows one user document through creation, both kinds of PATCH, replacement and a refused
// delete. Each accepted write raises the version by one, which is how the steps show that they
// were applied.
TEST_P(DocumentRoutesTest, DocumentLifecycle) {
  Player player = SignIn();
  auto& http = *player.http;
  const std::string path = DocPath("users", player.uid);

  ExpectError(http.Get(path), 404, "NOT_FOUND", "no document users/");
  // Update mode requires an existing document, so it answers 404 here. The PUT that follows is
  // what creates version 1.
  ExpectError(http.Patch(path + "?mode=update", {{"fields", {{"gold", Int(1)}}}}), 404, "NOT_FOUND",
              "");

  HttpResponse put = http.Put(path, {{"fields", {{"gold", Int(100)}, {"gem", Int(3)}}}});
  EXPECT_EQ(put.status, 200) << put.body;
  EXPECT_EQ(put.json, json({{"id", player.uid}, {"version", "1"}}));

  // A PATCH without a mode merges: gem becomes 5 and gold stays at 100.
  HttpResponse merged = http.Patch(path, {{"fields", {{"gem", Int(5)}}}});
  EXPECT_EQ(merged.json["version"], "2") << merged.body;
  HttpResponse updated = http.Patch(path + "?mode=update", {{"fields", {{"gold", Int(90)}}}});
  EXPECT_EQ(updated.json["version"], "3") << updated.body;

  HttpResponse got = http.Get(path);
  ASSERT_EQ(got.status, 200) << got.body;
  const Document document = DocumentFromJson(got.json);
  EXPECT_EQ(document.version, 3);
  // Gold 90 comes from the update and gem 5 from the merge, so neither PATCH dropped the field it
  // did not name.
  EXPECT_EQ(document.fields, (Fields{{"gold", std::int64_t{90}}, {"gem", std::int64_t{5}}}));

  // PUT replaces every field.
  http.Put(path, {{"fields", {{"gem", Int(1)}}}});
  EXPECT_EQ(DocumentFromJson(http.Get(path).json).fields, (Fields{{"gem", std::int64_t{1}}}));

  // User documents are never deleted; the refusal changes nothing.
  ExpectError(http.Delete(path), 403, "PERMISSION_DENIED", "not deleted");
  EXPECT_EQ(http.Get(path).status, 200);
}

TEST_P(DocumentRoutesTest, RefusesBadRequestsWithAMessageAndChangesNothing) {
  Player player = SignIn();
  auto& http = *player.http;
  const std::string path = DocPath("users", player.uid);
  // Sets the baseline, gold 7 at version 1, that the end of the test compares with after all the
  // refusals.
  ASSERT_EQ(http.Put(path, {{"fields", {{"gold", Int(7)}}}}).status, 200);

  // The brackets are balanced, so this is well-formed JSON and only its depth of 100 can be the
  // reason for the refusal.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // Each request lists method, target, body and extra headers. The bodies are raw text because
  // several of them are not valid JSON or not a valid document.
  const struct {
    HttpRequest request;
    int status;
    const char* name;
    const char* message;
  } cases[] = {
      {{"PATCH", path, "{\"fields\": ", {}}, 400, "INVALID_ARGUMENT", "malformed JSON"},
      {{"PATCH", path, "[1]", {}}, 400, "INVALID_ARGUMENT", "must be a JSON object"},
      {{"PATCH", path, R"({"fields": {"gold": 8}})", {}},
       400,
       "INVALID_ARGUMENT",
       "fields.gold: must be an object"},
      {{"PATCH", path, R"({"fields": {"gold": {"integerValue": "8x"}}})", {}},
       400,
       "INVALID_ARGUMENT",
       "not a decimal integer"},
      {{"PATCH", path, R"({"feilds": {}})", {}},
       400,
       "INVALID_ARGUMENT",
       "unknown member \"feilds\""},
      {{"PATCH", path, "", {}}, 400, "INVALID_ARGUMENT", "needs a JSON body"},
      {{"PATCH", path + "?mode=upsert", R"({"fields": {}})", {}},
       400,
       "INVALID_ARGUMENT",
       "mode must be"},
      {{"PATCH", path, R"({"fields": {"gold": )" + deep + "}}", {}},
       400,
       "INVALID_ARGUMENT",
       "nested deeper"},
      {{"POST", "/v1/commit", R"({"writes": [{"kind": "upsert"}]})", {}},
       400,
       "INVALID_ARGUMENT",
       "unknown write kind"},
      {{"POST", "/v1/query", R"({"collection": "status", "limit": -1})", {}},
       400,
       "INVALID_ARGUMENT",
       "query.limit"},
      {{"GET", "/v1/nothing", "", {}}, 404, "NOT_FOUND", "no route GET /v1/nothing"},
      {{"DELETE", "/v1/query", "", {}}, 404, "NOT_FOUND", "no route DELETE /v1/query"},
      {{"GET", "/v1/documents/users/a/b", "", {}}, 404, "NOT_FOUND", "no route"},
      {{"POST", "/v1/functions/noSuchFunction", "{}", {}}, 404, "NOT_FOUND", ""},
      {{"POST", "/v1/functions/battleFinish", R"({"data": {"uid": 5}})", {}},
       400,
       "INVALID_ARGUMENT",
       "battleFinish needs \"uid\""},
      {{"GET", "/v1/presence", "", {}}, 400, "INVALID_ARGUMENT", "WebSocket"},
  };
  for (const auto& c : cases) {
    // Names the failing request in the output. The body is cut to 60 characters so that the deeply
    // nested one does not flood the message.
    SCOPED_TRACE(c.request.method + " " + c.request.target + " " + c.request.body.substr(0, 60));
    ExpectError(http.Send(c.request), c.status, c.name, c.message);
  }
  // A body over 2 MiB is refused before it is read; the connection is closed after the answer.
  const json huge = {{"fields", {{"name", ValueToJson(std::string(3 << 20, 'x'))}}}};
  // The name alone is 3 << 20 = 3,145,728 bytes, well above the limit of 2,097,152.
  ExpectError(http.Patch(path, huge), 413, "TOO_LARGE", "over 2097152 bytes");
  // Sent as raw bytes because this text has no method, target or version to build a request from.
  ExpectError(http.SendBytes("NOT HTTP AT ALL\r\n\r\n"), 400, "INVALID_ARGUMENT", "malformed HTTP");

  const Document document = DocumentFromJson(http.Get(path).json);
  // A version still at 1 shows that no refused request wrote anything, not even the same value
  // again.
  EXPECT_EQ(document.version, 1);
  EXPECT_EQ(document.fields, (Fields{{"gold", std::int64_t{7}}}));
}

// Covers a missing token, an altered one and a correct one under the wrong scheme, then what a
// valid token may reach, and finally that no token ends up in the log.
TEST_P(DocumentRoutesTest, TokensAreCheckedAndNeverReachable) {
  Player player = SignIn();
  Player other = SignIn();
  const std::string path = DocPath("users", player.uid);
  ASSERT_EQ(player.http->Put(path, {{"fields", {{"gold", Int(1)}}}}).status, 200);

  auto anonymous = Client();
  ExpectError(anonymous->Get(path), 401, "UNAUTHENTICATED", "Bearer");
  anonymous->SetToken(player.token + "x");
  ExpectError(anonymous->Get(path), 401, "UNAUTHENTICATED", "");
  // The token itself is valid here; the Basic scheme alone causes the refusal.
  ExpectError(anonymous->Send({"GET", path, "", {{"Authorization", "Basic " + player.token}}}), 401,
              "UNAUTHENTICATED", "");

  // Another player's user document is readable (its fortress is attacked) but not writable.
  EXPECT_EQ(other.http->Get(path).status, 200);
  ExpectError(other.http->Patch(path, {{"fields", {{"gold", Int(1000)}}}}), 403,
              "PERMISSION_DENIED", "");

  // Nothing reaches the service's own collections, where the token hashes live.
  for (const char* collection : {"_accounts", "_presence", "_locks", "_deposits"}) {
    SCOPED_TRACE(collection);
    // Even an id equal to the caller's own uid is refused. Reading by id, querying and writing are
    // each tried, since every route has to apply the rule itself or through shared code.
    EXPECT_EQ(player.http->Get(DocPath(collection, player.uid)).status, 403);
    EXPECT_EQ(player.http->Post("/v1/query", {{"collection", collection}}).status, 403);
    EXPECT_EQ(player.http->Put(DocPath(collection, "x"), {{"fields", json::object()}}).status, 403);
  }
  const std::string log = Log();
  // Shows that requests are being logged, without which the two negative checks below would pass
  // on an empty log.
  EXPECT_THAT(log, HasSubstr("GET /v1/documents/users/" + player.uid + " -> 401"));
  // The altered token sent earlier contains this one as a prefix, so logging either of them would
  // fail the check.
  EXPECT_THAT(log, Not(HasSubstr(player.token)));
  EXPECT_THAT(log, Not(HasSubstr(other.token)));
}

// Plays a whole online battle over HTTP: the attacker finds the defender by query, locks the
// status by commit, deposits the stakes and settles them through battleFinish. Each step uses what
// the one before it returned: the version, then the deposit's id.
TEST_P(DocumentRoutesTest, OnlineBattleOverQueryCommitCreateAndFunction) {
  Player attacker = SignIn();
  Player defender = SignIn();
  // The defender writes its own status. The state and readiness set here are the two fields the
  // attacker's query filters on.
  ASSERT_EQ(defender.http
                ->Put(DocPath("status", defender.uid),
                      {{"fields",
                        {{"state", ValueToJson(std::string("offline"))},
                         {"isOnlineBattleReady", ValueToJson(true)},
                         {"name", ValueToJson(std::string("Defender"))}}}})
                .status,
            200);

  const HttpResponse found = attacker.http->Post(
      "/v1/query", QueryToJson({"status",
                                {{"isOnlineBattleReady", FilterOp::Equal, true},
                                 {"state", FilterOp::Equal, std::string("offline")}},
                                std::nullopt,
                                10}));
  ASSERT_EQ(found.status, 200) << found.body;
  // The attacker has written no status document, so the defender's is the only match on this fresh
  // store.
  ASSERT_EQ(found.json["documents"].size(), 1u);
  const Document status = DocumentFromJson(found.json["documents"][0]);
  EXPECT_EQ(status.id, defender.uid);

  // The lock, as the matchmaking commits it: conditional on the version it read.
  Write lock{WriteKind::Merge,
             "status",
             defender.uid,
             {{"isInBattle", true}, {"battleRandom", std::int64_t{1234}}},
             {{"lastBeingAttacked", FieldTransform::Kind::ServerTimestamp, {}}},
             {status.version, std::nullopt}};
  const HttpResponse locked = attacker.http->Post("/v1/commit", WritesToJson({lock}));
  ASSERT_EQ(locked.status, 200) << locked.body;
  const CommitResult result = CommitResultFromJson(locked.json);
  // The fields and the server timestamp belong to one write, so the version rises by one, not two.
  EXPECT_EQ(result.writes.at(0).version, status.version + 1);
  // The same read version again: the transaction lost, nothing is written.
  ExpectError(attacker.http->Post("/v1/commit", WritesToJson({lock})), 409, "ABORTED", "");

  // Equal ranks of 500 give stakes of 30 for a victory and -20 for a defeat. The status written
  // above carries no rank field.
  const RewardRank stakes = GetRewardRank(500, 500);
  // Posting to the collection instead of to a document path leaves the choice of id to the server,
  // which returns it for the later settlement.
  const HttpResponse deposit =
      attacker.http->Post("/v1/documents/rewardDeposits",
                          {{"fields", FieldsToJson({{"uid", attacker.uid},
                                                    {"opponentUid", defender.uid},
                                                    {"victoryRank", stakes.victory},
                                                    {"defeatRank", stakes.defeat},
                                                    {"gold", std::int64_t{kDepositGold}}})}});
  ASSERT_EQ(deposit.status, 200) << deposit.body;
  const std::string depositId = deposit.json["id"];
  EXPECT_FALSE(depositId.empty());
  EXPECT_EQ(deposit.json["version"], "1");

  const json finish = {
      {"data", {{"uid", attacker.uid}, {"rewardDepositId", depositId}, {"star", 3}}}};
  const HttpResponse paid = attacker.http->Post("/v1/functions/battleFinish", finish);
  ASSERT_EQ(paid.status, 200) << paid.body;
  // Three stars at these stakes earn the whole of both: rank 30 and gold 1200.
  const BattleReward reward = CalcBattleResult(3, stakes.victory, stakes.defeat, kDepositGold);
  EXPECT_EQ(paid.json, json({{"result", {{"Rank", reward.rank}, {"Gold", reward.gold}}}}));
  // Settled once: the same call answers the same.
  EXPECT_EQ(attacker.http->Post("/v1/functions/battleFinish", finish).json, paid.json);
}

// Runs the TEST_P cases above on the store engines; without an instantiation they would not run.
SIEGE_STORE_ENGINES(DocumentRoutesTest);

}  // namespace
}  // namespace backend::test
