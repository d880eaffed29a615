// The player's record: battle answers add up, and a reset leaves nothing of the last run.
#include <gtest/gtest.h>

#include "online/PlayerObserver.h"

TEST(PlayerObserverTest, ABattleAnswerAddsGoldThenRankAndNotifies) {
  // The record is shared by the whole process, so values left by another test are dropped first.
  PlayerObserver::Reset();
  PlayerObserver& player = PlayerObserver::Instance();
  player.Gold.SetValue(1000);
  player.Rank.SetValue(530);
  std::vector<std::string> seen;
  auto gold =
      player.Gold.Subscribe([&](int value) { seen.push_back("gold " + std::to_string(value)); });
  auto rank =
      player.Rank.Subscribe([&](int value) { seen.push_back("rank " + std::to_string(value)); });
  // Drops whatever arrived while subscribing; only the battle answers count below.
  seen.clear();

  // The rank change comes first, then the gold: 530 - 20 = 510. A gold change of 0 notifies
  // nobody, so `seen` has no "gold 1000".
  player.CalcBattleResult({-20, 0});
  EXPECT_EQ(player.Rank.Value(), 510);
  EXPECT_EQ(player.Gold.Value(), 1000);
  player.CalcBattleResult({12, 800});
  EXPECT_EQ(seen, (std::vector<std::string>{"rank 510", "gold 1800", "rank 522"}));
  // The handlers refer to the local `seen`, and the player outlives this test.
  gold.Dispose();
  rank.Dispose();
}

TEST(PlayerObserverTest, ResetStartsAFreshRecord) {
  PlayerObserver& old = PlayerObserver::Instance();
  old.Gold.SetValue(5);
  old.Name.SetValue("Ann");
  old.IsOnlineBattleReady.SetValue(true);
  old.AdFrequency = 9;
  old.RandomSeedRangeListEntity = RandomSeedRangeListEntity::Sample();
  PlayerObserver::Reset();
  // Fetched anew, because `old` must not be used after the reset.
  PlayerObserver& player = PlayerObserver::Instance();
  EXPECT_EQ(player.Gold.Value(), 0);
  EXPECT_EQ(player.Gem.Value(), 0);
  EXPECT_EQ(player.Name.Value(), "");
  EXPECT_EQ(player.Rank.Value(), 0);
  EXPECT_FALSE(player.IsOnlineBattleReady.Value());
  // The one default here that isn't empty or zero.
  EXPECT_EQ(player.AdFrequency, 4);
  EXPECT_FALSE(player.RandomSeedRangeListEntity.Items);
}
