// "battleFinish" through a real server: repeated calls for one deposit pay once, and a server
// killed while calls are in flight loses no settled battle and pays none twice after a restart.
#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "LiveServer.h"
#include "backend/protocol/Json.h"

namespace servertest {
namespace {

using nlohmann::json;

// What a star count pays two players of rank 500 (victory 30, defeat -20, gold 1200).
struct Payout {
  int star;
  int rank;
  int gold;
};
constexpr Payout PAYOUTS[] = {{0, -20, 0}, {1, 10, 400}, {2, 20, 800}, {3, 30, 1200}};

json Answer(const Payout& payout) {
  return {{"result", {{"Rank", payout.rank}, {"Gold", payout.gold}}}};
}

// An attacker that holds the lock on its defender and a deposit for the battle.
struct Battle {
  Player attacker;
  std::string defender;
  std::string deposit;
  Payout payout;
};

class ServerBattleFinishTest : public LiveServerTest {
 protected:
  std::vector<Battle> LockedBattles(int count) {
    SeedDefenders(count);
    StartServer();
    std::vector<Battle> battles;
    for (int i = 0; i < count; ++i) {
      Battle battle{.attacker = NewAttacker("attacker " + std::to_string(i)),
                    .defender = DefenderId(i),
                    .deposit = {},
                    .payout = PAYOUTS[i % std::size(PAYOUTS)]};
      EXPECT_EQ(TryLock(*battle.attacker.client, battle.defender), LockResult::Locked);
      battle.deposit = AddDeposit(battle.attacker, battle.defender);
      battles.push_back(std::move(battle));
    }
    return battles;
  }

  testsupport::HttpResponse Finish(testsupport::HttpTestClient& client, const Battle& battle) {
    return BattleFinish(client, battle.attacker.uid, battle.deposit, battle.defender,
                        battle.payout.star);
  }

  // What the documents of both players say about one battle.
  struct Ledger {
    std::int64_t attackerGold = 0;
    std::int64_t attackerRank = 0;
    std::int64_t defenderRank = 0;
    bool defenderLocked = false;
    std::vector<std::array<std::int64_t, 3>> histories;  // star, rewardRank, rewardGold
    bool operator==(const Ledger&) const = default;
    friend void PrintTo(const Ledger& l, std::ostream* out) {
      *out << "{gold " << l.attackerGold << ", rank " << l.attackerRank << ", defender rank "
           << l.defenderRank << (l.defenderLocked ? " locked" : " unlocked") << ", "
           << l.histories.size() << " histories";
      for (const auto& h : l.histories)
        *out << " [star " << h[0] << ", rank " << h[1] << ", gold " << h[2] << "]";
      *out << "}";
    }
  };

  Ledger Stored(const Battle& battle) {
    testsupport::HttpTestClient& client = *battle.attacker.client;
    Ledger ledger;
    ledger.attackerGold = IntegerField(ReadDocument(client, "users", battle.attacker.uid), "gold");
    ledger.attackerRank = IntegerField(ReadDocument(client, "status", battle.attacker.uid), "rank");
    const backend::Document defender = ReadDocument(client, "status", battle.defender);
    ledger.defenderRank = IntegerField(defender, "rank");
    ledger.defenderLocked = BoolField(defender, "isInBattle");
    backend::Query histories{
        .collection = "battleHistories",
        .filters = {{.field = "uid", .op = backend::FilterOp::Equal, .value = battle.attacker.uid}},
        .orderBy = std::nullopt,
        .limit = 0};
    const auto found = client.Post("/v1/query", backend::QueryToJson(histories));
    EXPECT_EQ(found.status, 200) << found.body;
    for (const json& document : found.json.value("documents", json::array())) {
      const backend::Document history = backend::DocumentFromJson(document);
      ledger.histories.push_back({IntegerField(history, "star"),
                                  IntegerField(history, "rewardRank"),
                                  IntegerField(history, "rewardGold")});
    }
    return ledger;
  }

  // Paid exactly once: gold and both ranks moved once, the lock released, one history.
  static Ledger PaidOnce(const Battle& battle) {
    const Payout& payout = battle.payout;
    return {.attackerGold = payout.gold,
            .attackerRank = 500 + payout.rank,
            .defenderRank = 500 - payout.rank,
            .defenderLocked = false,
            .histories = {{payout.star, payout.rank, payout.gold}}};
  }
  static Ledger Unpaid() {
    return {.attackerGold = 0,
            .attackerRank = 500,
            .defenderRank = 500,
            .defenderLocked = true,
            .histories = {}};
  }
};

TEST_P(ServerBattleFinishTest, ThreeCallsForOneDepositAtOnceAnswerAlikeAndPayOnce) {
  std::vector<Battle> battles = LockedBattles(std::size(PAYOUTS));
  for (const Battle& battle : battles) {
    std::vector<std::unique_ptr<testsupport::HttpTestClient>> connections;
    for (int i = 0; i < 3; ++i)
      connections.push_back(SecondConnection(battle.attacker));
    std::vector<testsupport::HttpResponse> answers(connections.size());
    std::barrier start(static_cast<std::ptrdiff_t>(connections.size()));
    {
      std::vector<std::jthread> calls;
      for (std::size_t i = 0; i < connections.size(); ++i)
        calls.emplace_back([&, i] {
          start.arrive_and_wait();
          answers[i] = Finish(*connections[i], battle);
        });
    }
    for (const auto& answer : answers) {
      EXPECT_EQ(answer.status, 200) << answer.body;
      EXPECT_EQ(answer.json, Answer(battle.payout)) << answer.body;
    }
    EXPECT_EQ(Stored(battle), PaidOnce(battle)) << battle.deposit;
  }
}

TEST_P(ServerBattleFinishTest, ServerKilledWithCallsInFlightLosesNoSettledBattleAndPaysNoneTwice) {
  constexpr int BATTLES = 60;
  std::vector<Battle> battles = LockedBattles(BATTLES);
  std::vector<std::unique_ptr<testsupport::HttpTestClient>> connections;
  for (const Battle& battle : battles)
    connections.push_back(SecondConnection(battle.attacker));

  // The calls start spread over a few tens of milliseconds; the server dies once a quarter
  // of them answered, with the others in flight or not yet sent.
  std::vector<std::optional<testsupport::HttpResponse>> answers(BATTLES);
  std::atomic<int> answered = 0;
  std::barrier start(BATTLES + 1);
  {
    std::vector<std::jthread> calls;
    for (int i = 0; i < BATTLES; ++i)
      calls.emplace_back([&, i] {
        start.arrive_and_wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 20));
        try {
          answers[i] = Finish(*connections[i], battles[i]);
          ++answered;
        } catch (const std::exception&) {
          // the connection died with the server
        }
      });
    start.arrive_and_wait();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answered < BATTLES / 4 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    KillServer();
  }
  int settledBeforeKill = 0;
  for (const auto& answer : answers)
    settledBeforeKill += answer && answer->status == 200;
  RecordProperty("settled_before_kill", settledBeforeKill);

  // After the restart every battle is paid once or not at all, and every answered one is paid.
  StartServer();
  for (int i = 0; i < BATTLES; ++i) {
    Battle& battle = battles[i];
    battle.attacker.client = SecondConnection(battle.attacker);
    const Ledger stored = Stored(battle);
    if (answers[i] && answers[i]->status == 200)
      EXPECT_EQ(stored, PaidOnce(battle)) << battle.deposit << " answered before the kill";
    else
      EXPECT_TRUE(stored == PaidOnce(battle) || stored == Unpaid()) << battle.deposit;
  }

  // Calling again settles the rest and answers as before without paying twice.
  for (int i = 0; i < BATTLES; ++i) {
    Battle& battle = battles[i];
    const testsupport::HttpResponse again = Finish(*battle.attacker.client, battle);
    ASSERT_EQ(again.status, 200) << battle.deposit << ": " << again.body;
    EXPECT_EQ(again.json, Answer(battle.payout)) << battle.deposit;
    if (answers[i] && answers[i]->status == 200) {
      EXPECT_EQ(answers[i]->json, again.json) << battle.deposit;
    }
    EXPECT_EQ(Stored(battle), PaidOnce(battle)) << battle.deposit;
  }
}

SIEGE_STORE_ENGINES(ServerBattleFinishTest);

}  // namespace
}  // namespace servertest
