// Matchmaking on a real backend: which player each strategy picks, who is never picked, the
// lock and its race, the deposit, and what finishing a battle pays.
#include <gtest/gtest.h>

#include "online/BattleHistoryDoc.h"
#include "online/BattleMatch.h"
#include "online/FirestoreAPI.h"
#include "tests/online/ForcedDraws.h"
#include "tests/online/InterposedBackend.h"
#include "tests/online/OnlineWorld.h"

using engine::FieldMap;
using engine::FieldValue;

namespace {

// Every rank draws seeds in [0, 1000), so a forced draw's offset is the seed itself.
RandomSeedRangeListEntity WideTable() {
  RandomSeedRangeListEntity table;
  table.Items = std::vector<RandomSeedRange>{
      {-RandomSeedRange::MAX_RANK_VALUE, RandomSeedRange::MAX_RANK_VALUE, 0, 1000}};
  return table;
}

// Timestamps are in microseconds, so consecutive days lie 86400 * 1000000 apart. The LL suffix
// keeps the product in 64 bits.
backend::Timestamp Day(int day) {
  return {946684800LL * 1000000 + day * 86400LL * 1000000};
}

// Forced values for the first draw of a search, which selects the strategy. They have to come
// first in the queue given to ForcedDraws.
constexpr int kByRandom = 0;
constexpr int kByLastBeingAttacked = 1;

}  // namespace

// Each test starts with a reset observer, since the name and rank it holds would otherwise carry
// over from the test before. Own documents must be created before NewMatch, which reads them.
struct BattleMatchTest : OnlineTest {
  BattleMatchTest() { PlayerObserver::Reset(); }

  // The player, ready and offline as if away, with the seed `battleRandom`.
  void MakeMeMatchable(int battleRandom = 400, int rank = 500) {
    // The player's own status satisfies every matching condition and has the oldest attack time.
    // It therefore turns up in the queries, and the tests can show that it is skipped.
    CreateOwnDocuments({{"state", std::string("offline")},
                        {"isOnlineBattleReady", true},
                        {"name", std::string("Ann")},
                        {"rank", std::int64_t{rank}},
                        {"battleRandom", std::int64_t{battleRandom}},
                        {"lastBeingAttacked", Day(0)}});
  }

  // A match for the current player with its stored rank, as the online scene makes it.
  std::unique_ptr<BattleMatch> NewMatch(RandomSeedRangeListEntity table = WideTable()) {
    // Rank is read from the backend each time, so a match created after a finished battle starts
    // from the updated value.
    StatusDoc status = ToDocument<StatusDoc>(Await(FirestoreAPI::GetStatusDictAsync()));
    PlayerObserver::Instance().Name.SetValue(status.Name);
    PlayerObserver::Instance().Rank.SetValue(status.Rank);
    auto match = std::make_unique<BattleMatch>();
    // The two JSON texts are the player's levels and unit production; they reappear unchanged in
    // the deposit.
    match->Init(status.Rank, std::move(table), R"({"Crystal":2})", R"({"1":3})",
                PlayerObserver::Instance());
    return match;
  }

  // No opponent becomes a readable name, so table rows can compare plain strings in both cases.
  std::string Picked(engine::Task<std::optional<engine::Document>> task) {
    std::optional<engine::Document> found = Await(std::move(task));
    return found ? ToDocument<StatusDoc>(found->fields).Name : "(none)";
  }
};

// The upward search is strict: seed 100 skips A, which sits exactly at 100, and takes B at 200.
// Seed 350 finds only the player above it and falls back to C at 300. Seed 450 finds nothing above
// and passes over the player's 400 to reach C.
TEST_P(BattleMatchTest, ByRandomTakesTheNearestSeedAboveElseTheNearestAtOrBelow) {
  MakeMeMatchable(400);
  AddRival("A", 500, 100);
  AddRival("B", 500, 200);
  AddRival("C", 500, 300);
  auto match = NewMatch();
  struct Case {
    int seed;
    const char* picked;
  } cases[] = {
      {50, "A"},  {100, "B"}, {150, "B"},
      {250, "C"}, {350, "C"},  // above: only the player's own seed 400, so the nearest below
      {450, "C"},              // none above; below, the player's own comes first
  };
  for (const Case& c : cases) {
    ForcedDraws draws({c.seed});
    EXPECT_EQ(Picked(match->FeatchOpponentByRandomAsync(BattleMatch::RANDOM_LIMIT)), c.picked)
        << c.seed;
  }
}

TEST_P(BattleMatchTest, ByLastBeingAttackedDrawsAmongTheLongestUnattacked) {
  // The player has Day(0) and the rivals Day(1) to Day(5). The query returns the player, R1, R2
  // and R3; with the player removed, the draw is over three, so index 0 gives R1 and index 2 gives
  // R3.
  MakeMeMatchable();  // attacked longest ago of all
  for (int i = 1; i <= 5; ++i)
    AddRival("R" + std::to_string(i), 500, 100, {{"lastBeingAttacked", Day(i)}});
  auto match = NewMatch();
  for (int index : {0, 2}) {
    ForcedDraws draws({index});
    EXPECT_EQ(Picked(match->FeatchOpponentOrderByLastBeingAttackedAsync(
                  BattleMatch::LAST_BEING_ATTACKED_LIMIT)),
              "R" + std::to_string(index + 1));
    // The front element is read next, which is undefined on an empty list, so this check has to
    // abort the test.
    ASSERT_FALSE(draws.ranges.empty());
    EXPECT_EQ(draws.ranges.front(), (std::pair<int, int>{0, 3}))
        << "the four longest unattacked less the player's own";
  }
}

TEST_P(BattleMatchTest, OnlyOfflineReadyUnlockedOthersAreEverMatched) {
  MakeMeMatchable(400);
  // Each rival here breaks one condition. A null state means never having been online, which is
  // not the same as offline and must not match.
  AddRival("never online", 500, 500, {{"state", FieldValue()}});
  AddRival("online", 500, 500, {{"state", std::string("online")}});
  AddRival("in battle", 500, 500, {{"isInBattle", true}});
  AddRival("no name", 500, 500, {{"isOnlineBattleReady", false}});
  auto match = NewMatch();
  // All rivals sit at seed 500, so 0 reaches them through the upward search and 999 through the
  // downward one.
  for (int seed : {0, 999}) {
    ForcedDraws draws({seed});
    EXPECT_EQ(Picked(match->FeatchOpponentByRandomAsync(BattleMatch::RANDOM_LIMIT)), "(none)");
  }
  EXPECT_EQ(Picked(match->FeatchOpponentOrderByLastBeingAttackedAsync(
                BattleMatch::LAST_BEING_ATTACKED_LIMIT)),
            "(none)");
  for (int strategy : {kByRandom, kByLastBeingAttacked}) {
    ForcedDraws draws({strategy});
    EXPECT_EQ(Await(match->SearchAsync()), std::nullopt) << strategy;
    // An empty deposit ID shows that a fruitless search staked nothing.
    EXPECT_TRUE(match->rewardDepositId().empty());
  }
}

TEST_P(BattleMatchTest, ASearchLocksTheOpponentAndDepositsTheStakes) {
  MakeMeMatchable(400, 500);
  CraftEntity craft = StartingCraftEntity();
  // Three items instead of the starting 21, so that reading a default fortress in place of Bob's
  // stored one would be noticed.
  craft.CraftItems.resize(3);
  auto bob = AddRival("Bob", 600, 100);
  // Craft and levels are written while acting as Bob, because these calls store to the current
  // user's documents.
  As(bob, [&] {
    Await(FirestoreAPI::UpdateCraft(craft));
    Await(FirestoreAPI::UpdateLevel(R"({"Unit":{"2":3}})", 0));
  });
  auto match = NewMatch();

  // Consumed in order: the strategy, the seed 50 whose nearest match above is Bob at 100, and 777
  // as Bob's new seed.
  ForcedDraws draws({kByRandom, 50, 777});
  std::optional<UserDoc> opponent = Await(match->SearchAsync());
  ASSERT_TRUE(opponent);
  EXPECT_EQ(opponent->CraftEntity().CraftItems.size(), 3u);
  EXPECT_EQ(opponent->EnemyLevelEntity().GetUnitLevel(2), 3);
  EXPECT_EQ(match->EnemyStatusDoc().Name, "Bob");
  EXPECT_EQ(match->RandomStatusSnapshot()->id, bob->userId());

  StatusDoc locked = ToDocument<StatusDoc>(StatusOf(bob));
  EXPECT_TRUE(locked.IsInBattle);
  EXPECT_EQ(locked.BattleRandom, 777) << "a fresh seed from the opponent's rank row";
  ASSERT_TRUE(locked.LastBeingAttacked);
  EXPECT_GT(*locked.LastBeingAttacked, Day(1));

  // Bob's 600 goes first and the player's 500 second, the same ranks the deposit records as
  // OpponentRank and Rank.
  auto [victory, defeat] = BattleMatch::GetRewardRank(600, 500);
  const RewardDepositDoc& deposit = match->RewardDepositDoc();
  EXPECT_EQ(deposit.Uid, me->userId());
  EXPECT_EQ(deposit.OpponentUid, bob->userId());
  EXPECT_DOUBLE_EQ(deposit.VictoryRank, victory);
  EXPECT_DOUBLE_EQ(deposit.DefeatRank, defeat);
  EXPECT_EQ(deposit.Gold, 1200);
  EXPECT_EQ(deposit.LevelEntityJson, R"({"Crystal":2})");
  EXPECT_EQ(deposit.UnitProductionDictEntityJson, R"({"1":3})");
  EXPECT_EQ(deposit.Name, "Ann");
  EXPECT_EQ(deposit.Rank, 500);
  EXPECT_EQ(deposit.OpponentName, "Bob");
  EXPECT_EQ(deposit.OpponentRank, 600);
  // Read back from the backend, so the check covers what was actually stored and not just the
  // match's own copy.
  std::optional<engine::Document> stored =
      Await(me->GetAsync(FirestoreAPI::PATH_REWARD_DEPOSITS, match->rewardDepositId()));
  ASSERT_TRUE(stored) << "the server accepted the deposit";
  EXPECT_EQ(stored->fields, ToDictinary(deposit));

  BattleResultDto expected = match->CalcBattleResult(3);
  // The deposit keeps rank figures as doubles and the battle result truncates them to int. Three
  // stars earn the full stake of 1200 gold.
  EXPECT_EQ(expected.Rank, static_cast<int>(victory));
  EXPECT_EQ(expected.Gold, 1200);
}

TEST_P(BattleMatchTest, AnOpponentLockedByAnotherPlayerMeanwhileIsNotLocked) {
  MakeMeMatchable();
  auto bob = AddRival("Bob", 500, 100);
  // Another attacker (here on the same account) takes Bob between our query and our lock, or
  // between the lock's read and its commit.
  enum class Moment { AfterQuery, InsideTheLock };
  // The hook's moment also sets the order of draws. After the query, the other player's lock takes
  // its seed 5 before our pick 0; inside the lock our pick has already been made, so 0 comes
  // before 5.
  for (Moment moment : {Moment::AfterQuery, Moment::InsideTheLock}) {
    auto other = NewMatch();
    auto interposed = std::make_shared<InterposedBackend>(me);
    // The wrapper must be current before the searching match starts its requests, or the hooks
    // would not see them.
    engine::SetCurrentBackend(interposed);
    auto match = NewMatch();
    bool otherLocked = false;
    // The step captures locals by reference and runs as a coroutine during the search. This holds
    // because the search is awaited to its end within the same loop round, while those locals
    // still exist.
    InterposedBackend::Step lockFirst = [&]() -> engine::Task<void> {
      std::optional<engine::Document> status =
          co_await me->GetAsync(FirestoreAPI::PATH_STATUS, bob->userId());
      std::tuple<bool, engine::Document, StatusDoc> lock =
          co_await other->LockIsInBattleAsync(*status);
      otherLocked = std::get<0>(lock);
    };
    (moment == Moment::AfterQuery ? interposed->afterQuery : interposed->afterGet) = lockFirst;
    // The strategy, then the pick among one and the other's fresh seed for Bob, in the order
    // they are drawn.
    ForcedDraws draws(moment == Moment::AfterQuery ? std::deque<int>{kByLastBeingAttacked, 5, 0}
                                                   : std::deque<int>{kByLastBeingAttacked, 0, 5});
    // Losing the race is an ordinary outcome: the search returns no opponent instead of throwing.
    EXPECT_EQ(Await(match->SearchAsync()), std::nullopt);
    EXPECT_TRUE(otherLocked);
    EXPECT_TRUE(match->rewardDepositId().empty());
    EXPECT_FALSE(match->enemyUserSnap());
    // When the other player locks right after the query, our lock already reads Bob as in battle
    // and never tries to commit, which leaves the count at 0.
    EXPECT_EQ(interposed->commits, moment == Moment::AfterQuery ? 0 : 1)
        << "inside the lock the commit loses and the rerun sees the lock";
    // Without a deposit there is nothing to settle, so finishing is a logic error.
    EXPECT_THROW(Await(match->FinishAsync(1)), std::logic_error);

    // The stale snapshot cannot lock either.
    std::optional<engine::Document> stale =
        Await(me->GetAsync(FirestoreAPI::PATH_STATUS, bob->userId()));
    auto [locked, snapshot, record] = Await(match->LockIsInBattleAsync(*stale));
    EXPECT_FALSE(locked);
    // A refused lock still returns the record it read, so the caller can see that Bob is in
    // battle.
    EXPECT_TRUE(record.IsInBattle);

    // Release Bob for the next round as the backend would after the other's battle.
    Await(other->FinishAsync(0));
    // Back to the plain backend, so the next round again starts without hooks and wraps only the
    // original.
    engine::SetCurrentBackend(me);
  }
}

TEST_P(BattleMatchTest, FinishingPaysTheDepositsFiguresAndWritesTheDefendersHistory) {
  MakeMeMatchable(400, 500);
  auto bob = AddRival("Bob", 500, 100);
  // Six battles, one more than a history read returns, so the first one with 0 stars must drop
  // out. Every star count from 0 to 3 occurs.
  const int stars[] = {0, 2, 3, 1, 2, 3};
  int myGold = 0;
  for (int star : stars) {
    // A new match per battle, because each one fixes its stakes from the ranks as they stand after
    // the last result.
    auto match = NewMatch();
    ForcedDraws draws({kByLastBeingAttacked, 0, 5});
    ASSERT_TRUE(Await(match->SearchAsync())) << star;
    // Both ranks are saved before finishing, which changes them on the backend.
    const int myRank = PlayerObserver::Instance().Rank.Value();
    const int bobRank = match->EnemyStatusDoc().Rank;
    BattleResultDto expected = match->CalcBattleResult(star);
    BattleResultResponse response = Await(match->FinishAsync(star));
    EXPECT_EQ(response.Rank, expected.Rank) << star;
    EXPECT_EQ(response.Gold, expected.Gold) << star;
    myGold += expected.Gold;

    // The response is applied to the local observer and the stored rank is read separately, so the
    // two must agree without a reload.
    PlayerObserver::Instance().CalcBattleResult(response);
    EXPECT_EQ(PlayerObserver::Instance().Rank.Value(), myRank + expected.Rank);
    EXPECT_EQ(ToDocument<StatusDoc>(Await(FirestoreAPI::GetStatusDictAsync())).Rank,
              myRank + expected.Rank);
    // Gold accumulates over the rounds, so the running sum is compared and not the single payment.
    EXPECT_EQ(ToDocument<UserDoc>(Await(FirestoreAPI::GetUserDictAsync())).Gold, myGold);
    StatusDoc defender = ToDocument<StatusDoc>(StatusOf(bob));
    // Rank is exchanged: what the attacker gains the defender loses, and a negative result raises
    // the defender.
    EXPECT_EQ(defender.Rank, bobRank - expected.Rank);
    EXPECT_FALSE(defender.IsInBattle) << "released for the next attacker";
  }

  // Bob reads the newest five, newest first, then only those after a given one.
  std::vector<engine::Document> histories = As(bob, [&] {
    return Await(FirestoreAPI::GetBattleHistoriesAsync(bob->userId(), backend::Timestamp{0}));
  });
  ASSERT_EQ(histories.size(), 5u);
  std::vector<int> seen;
  // The entries are written from the attacker's side: Uid is the player and OpponentName is Bob,
  // even though Bob is the one reading.
  for (const engine::Document& document : histories) {
    BattleHistoryDoc history = ToDocument<BattleHistoryDoc>(document.fields);
    seen.push_back(history.Star);
    EXPECT_EQ(history.Uid, me->userId());
    EXPECT_EQ(history.OpponentName, "Bob");
  }
  // The stars were 0, 2, 3, 1, 2, 3. Newest first and cut to five, that reads 3, 2, 1, 3, 2.
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 3, 2}));
  auto after = [&](const engine::Document& document) {
    backend::Timestamp createdAt = *ToDocument<BattleHistoryDoc>(document.fields).CreatedAt;
    return As(bob, [&] {
      return Await(FirestoreAPI::GetBattleHistoriesAsync(bob->userId(), createdAt)).size();
    });
  };
  // The given time is excluded: nothing is newer than the newest entry, and exactly two are newer
  // than the third. An inclusive bound would return the entry itself again.
  EXPECT_EQ(after(histories[0]), 0u);
  EXPECT_EQ(after(histories[2]), 2u);
}

TEST_P(BattleMatchTest, WithoutASeedTableTheSearchFails) {
  MakeMeMatchable();
  auto bob = AddRival("Bob", 500, 100);
  // A default table has no list at all, which makes any seed draw throw. The second strategy
  // searches without a seed but still fails, since locking needs a new seed for the opponent.
  auto match = NewMatch(RandomSeedRangeListEntity{});
  for (int strategy : {kByRandom, kByLastBeingAttacked}) {
    ForcedDraws draws({strategy});
    EXPECT_THROW(Await(match->SearchAsync()), std::runtime_error) << strategy;
  }
  // The exception leaves no lock behind, so Bob can still be matched by others.
  EXPECT_FALSE(ToDocument<StatusDoc>(StatusOf(bob)).IsInBattle) << "nothing locked";
}

// Runs every test above once for each entry of ALL_WORLDS, with WorldName supplying the suffix in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Worlds, BattleMatchTest, ALL_WORLDS, WorldName);
