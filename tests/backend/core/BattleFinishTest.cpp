/*
 * Checks how battleFinish settles a battle: the payout, the history it writes, repeated calls and
 * refusals. A test first takes a lock and a deposit with LockAndDeposit, then passes the deposit's
 * id to Finish and compares the answer and the stored documents. Figures takes a snapshot of the
 * values a settlement can change, so comparing two snapshots shows whether a call moved them.
 */
#include <nlohmann/json.hpp>

#include "ServiceFixture.h"

namespace backend::test {
namespace {

using nlohmann::json;

class BattleFinishTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Returning from the base SetUp does not stop this one, so a skip or fatal failure there has
    // to be checked before players are created.
    if (IsSkipped() || HasFatalFailure())
      return;
    alice = Player("alice", 500);
    bob = Player("bob", 500);
    carol = Player("carol", 500);
  }

  // star is json rather than int so that tests can also send text and fractions. An empty uid
  // stands for the caller's own.
  json Finish(const Caller& caller, const std::string& deposit, json star,
              const std::string& uid = "") {
    return service().CallFunction(
        caller, "battleFinish",
        {{"uid", uid.empty() ? caller.uid : uid}, {"rewardDepositId", deposit}, {"star", star}});
  }

  // Every figure a settlement may move.
  std::vector<Value> Figures() {
    // The order matters: a test below reads the attacker's gold as element 2. The history count at
    // the end reveals a second history even when the other values agree.
    return {Field("status", alice.uid, "rank"), Field("status", bob.uid, "rank"),
            Field("users", alice.uid, "gold"), Field("status", bob.uid, "isInBattle"),
            Value{static_cast<std::int64_t>(
                store().RunQuery({"battleHistories", {}, std::nullopt, 0}).size())}};
  }

  Caller alice, bob, carol;
};

TEST_P(BattleFinishTest, PaysTheDepositsStakesForTheStars) {
  struct Case {
    int star;
    int rank;
    int gold;
  };
  // Equal ranks: victory 30, defeat -20.
  const Case cases[] = {{0, -20, 0}, {1, 10, 400}, {2, 20, 800}, {3, 30, 1200}};
  // A star is worth a third of the full win: of 30 rank and 1200 gold, two stars give 20 and 800.
  // No stars cost the attacker the 20 defeat rank and pay no gold. New players for each case keep
  // the starting 500 rank and 100 gold.
  for (const Case& c : cases) {
    const Caller attacker = Player("attacker");
    const Caller defender = Player("defender");
    const std::string deposit = LockAndDeposit(attacker, defender.uid);
    EXPECT_EQ(Finish(attacker, deposit, c.star), (json{{"Rank", c.rank}, {"Gold", c.gold}}))
        << "star " << c.star;
    EXPECT_EQ(RankOf(attacker.uid), 500 + c.rank);
    // The defender's rank moves by the opposite amount, so after 0 stars the attacker has 480 and
    // the defender 520.
    EXPECT_EQ(RankOf(defender.uid), 500 - c.rank);
    EXPECT_EQ(Field("users", attacker.uid, "gold"), Value{std::int64_t{100 + c.gold}});
    EXPECT_EQ(Field("status", defender.uid, "isInBattle"), Value{false});
    EXPECT_FALSE(Stored("_locks", defender.uid));
    EXPECT_EQ(Field("_deposits", deposit, "state"), Value{std::string("consumed")});
  }
}

TEST_P(BattleFinishTest, WritesTheDefendersHistoryFromTheServersOwnReads) {
  const std::string deposit = LockAndDeposit(alice, bob.uid);
  // Moves the clock so that createdAt, expected to equal Now(), can be told from the time of the
  // lock.
  Advance(std::chrono::seconds(90));
  // The request's own figures are ignored: the payout comes from the deposit.
  const json answer = service().CallFunction(alice, "battleFinish",
                                             {{"uid", alice.uid},
                                              {"rewardDepositId", deposit},
                                              {"star", 2},
                                              {"victoryRank", 5000.0},
                                              {"gold", 999999},
                                              {"opponentCraftEntityJson", "{}"},
                                              {"name", "forged"}});
  EXPECT_EQ(answer, (json{{"Rank", 20}, {"Gold", 800}}));

  // The query runs as the defender, who finds the battle under opponentUid because uid holds the
  // attacker.
  const std::vector<Document> histories = service().RunQuery(
      bob, {"battleHistories", {{"opponentUid", FilterOp::Equal, bob.uid}}, std::nullopt, 0});
  ASSERT_EQ(histories.size(), 1u);
  const Fields& history = histories[0].fields;
  // Both ranks are those from before the settlement, 500 each, although rewardRank has been
  // applied by now.
  const Fields expected = {
      {"uid", alice.uid},
      {"opponentUid", bob.uid},
      {"star", std::int64_t{2}},
      {"rewardRank", std::int64_t{20}},
      {"rewardGold", std::int64_t{800}},
      {"levelEntityJson", std::string(R"({"Levels":{}})")},
      {"unitProductionDictEntityJson", std::string("{}")},
      {"name", std::string("alice")},
      {"rank", std::int64_t{500}},
      {"opponentName", std::string("bob")},
      {"opponentRank", std::int64_t{500}},
      {"opponentCraftEntityJson", SmallFortress()},
      {"opponentLevelEntityJson", std::string("{}")},
      {"createdAt", Now()},
  };
  EXPECT_EQ(history, expected);
}

TEST_P(BattleFinishTest, AThreeStarWinPaysOnce) {
  const std::string deposit = LockAndDeposit(alice, bob.uid);
  const json first = Finish(alice, deposit, 3);
  const std::vector<Value> settled = Figures();
  EXPECT_EQ(Finish(alice, deposit, 3), first);
  // A retry with other stars still gets the first answer, not the -20 rank that 0 stars would
  // otherwise mean.
  EXPECT_EQ(Finish(alice, deposit, 0), first);
  EXPECT_EQ(Figures(), settled);
  EXPECT_EQ(Field("users", alice.uid, "gold"), Value{std::int64_t{100 + 1200}});
}

TEST_P(BattleFinishTest, RefusesWhatItCannotSettle) {
  const std::string deposit = LockAndDeposit(alice, bob.uid);
  struct Case {
    const char* what;
    std::function<void()> call;
    Error::Code code;
  };
  // The first three rows vary the caller and the uid sent. In the third the uid does match the
  // deposit's owner, so the refusal has to rest on who is calling.
  const Case cases[] = {
      {"another player settling", [&] { Finish(carol, deposit, 3); },
       Error::Code::PermissionDenied},
      {"a request for another uid", [&] { Finish(alice, deposit, 3, carol.uid); },
       Error::Code::PermissionDenied},
      {"a forged uid with its owner's deposit", [&] { Finish(carol, deposit, 3, alice.uid); },
       Error::Code::PermissionDenied},
      {"four stars", [&] { Finish(alice, deposit, 4); }, Error::Code::InvalidArgument},
      {"negative stars", [&] { Finish(alice, deposit, -1); }, Error::Code::InvalidArgument},
      {"stars as text", [&] { Finish(alice, deposit, "3"); }, Error::Code::InvalidArgument},
      {"fractional stars", [&] { Finish(alice, deposit, 2.5); }, Error::Code::InvalidArgument},
      {"an unknown deposit", [&] { Finish(alice, "nodeposit", 3); }, Error::Code::NotFound},
      {"no data", [&] { service().CallFunction(alice, "battleFinish", json()); },
       Error::Code::InvalidArgument},
      {"an unknown function", [&] { service().CallFunction(alice, "payMe", json::object()); },
       Error::Code::NotFound},
  };
  // The lambdas above run only in the loop below, so this snapshot precedes the refused calls.
  const std::vector<Value> before = Figures();
  for (const Case& c : cases)
    EXPECT_EQ(ErrorCodeOf(c.call), c.code) << c.what;
  EXPECT_EQ(Figures(), before);
  // The deposit still settles, which shows that the refusals did not use it up.
  EXPECT_NO_THROW(Finish(alice, deposit, 1));
}

TEST_P(BattleFinishTest, AnExpiredDepositOrLostLockPaysNothing) {
  const std::string late = LockAndDeposit(alice, bob.uid);
  // RunUpkeep is called only further down, so here Finish itself has to refuse the deposit because
  // of its age.
  Advance(std::chrono::seconds(601));
  const std::vector<Value> before = Figures();
  EXPECT_EQ(ErrorCodeOf([&] { Finish(alice, late, 3); }), Error::Code::FailedPrecondition);
  EXPECT_EQ(Figures(), before);

  // An upkeep with a short lock timeout releases the lock while the deposit is still fresh;
  // once another attacker holds the defender, the first one's deposit no longer settles.
  const std::string mine = LockAndDeposit(alice, carol.uid);
  ServiceOptions options = Options();
  options.lockTimeout = std::chrono::seconds(120);
  Advance(std::chrono::seconds(121));
  MakeService(options)->RunUpkeep();
  EXPECT_EQ(Field("status", carol.uid, "isInBattle"), Value{false});
  const Caller dave = Player("dave");
  // carol is in battle again, but under dave's lock. A check of isInBattle alone would wrongly let
  // alice's deposit settle.
  service().Commit(dave, {LockOf(carol.uid)});
  EXPECT_EQ(ErrorCodeOf([&] { Finish(alice, mine, 3); }), Error::Code::FailedPrecondition);
  // Element 2 of Figures is alice's gold.
  EXPECT_EQ(Field("users", alice.uid, "gold"), before[2]);
  // The refused settlement must not release the lock that dave now holds.
  EXPECT_EQ(Field("status", carol.uid, "isInBattle"), Value{true});
}

SIEGE_STORE_ENGINES(BattleFinishTest);

}  // namespace
}  // namespace backend::test
