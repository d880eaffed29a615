// Unpaid first-clear rewards: kept per stage, paid once the backend answers, never twice — not
// when the reply is lost, nor when the app dies between the payment and the local removal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "online/PendingRewards.h"
#include "platform/EngineSetup.h"
#include "platform/backend/FakeBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/PlayerBackend.h"
#include "support/TaskLoop.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A signed-in player with a user document of 0 gold, on an embedded backend behind a backend
// that fails on demand.
struct PendingRewardsFixture : ::testing::Test, TaskLoop<PendingRewardsFixture> {
  // The process id and the test name keep two test processes, or two cases, from sharing one
  // record and one database.
  fs::path dir =
      fs::temp_directory_path() / ("siege-rewards-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  HeadlessPlatform platform;
  Engine engine{platform};
  std::shared_ptr<FakeBackend> backend;

  // The directory goes first, so that a run which died under the same process id leaves neither
  // gold nor a pending reward to this one.
  void SetUp() override {
    fs::remove_all(dir);
    InstallCoreSystems(engine);
    OpenBackend();
  }
  // The backend is detached and released before the directory that holds its data is deleted.
  void TearDown() override {
    SetCurrentBackend(nullptr);
    backend.reset();
    fs::remove_all(dir);
  }

  // A backend on the same data as before, as after a restart.
  void OpenBackend() {
    // Released first, so that the fixture never holds two backends on the same data.
    backend.reset();
    backend = OpenPlayerOfZeroGold(*this, dir / "backend");
  }
  // Answers even while `offline` is set: the tests read 0 gold in the middle of an outage.
  std::int64_t Gold() { return StoredGold(*this, *backend); }

  // A fresh store on the same record, as after a restart.
  PendingRewardStore Store() const { return PendingRewardStore(dir / "pending_rewards.json"); }
  // A new store for each round, so a payment can rely only on what is on disk, never on the memory
  // of an earlier round.
  RewardPayout Pay() { return Await(Store().PayAllAsync()); }
};

}  // namespace

TEST_F(PendingRewardsFixture, AStageRewardIsRecordedOnceAndSurvivesARestart) {
  // The stage is the key and the first amount wins: 900 for a recorded stage is refused and 500
  // stays. A reward of 0 gold isn't recorded at all.
  EXPECT_TRUE(Store().Add("1_5", 500));
  EXPECT_FALSE(Store().Add("1_5", 500)) << "the same stage again";
  EXPECT_FALSE(Store().Add("1_5", 900)) << "not even with another amount";
  EXPECT_FALSE(Store().Add("2_1", 0));
  EXPECT_TRUE(Store().Add("1_10", 300));

  // The second field is built from the stage alone, without the amount, so a repeated payment for
  // a stage carries the same text as the first.
  std::map<std::string, PendingReward> expected{
      {"1_10", {300, "stage_reward:1_10"}},
      {"1_5", {500, "stage_reward:1_5"}},
  };
  EXPECT_EQ(Store().Pending(), expected);
}

TEST_F(PendingRewardsFixture, AFailedGoldUpdateIsPaidOnTheNextRoundAfterARestart) {
  Store().Add("1_5", 500);
  backend->offline = true;
  // A failed payment doesn't throw: the round ends with nothing paid and the reward counted in
  // Remaining.
  RewardPayout failed = Pay();
  EXPECT_EQ(failed.PaidGold, 0);
  EXPECT_EQ(failed.Remaining, 1u);
  EXPECT_EQ(Gold(), 0);

  backend->offline = false;
  RewardPayout paid = Pay();
  EXPECT_EQ(paid.PaidGold, 500);
  EXPECT_EQ(paid.Remaining, 0u);
  EXPECT_EQ(Gold(), 500);
  EXPECT_TRUE(Store().Pending().empty());

  EXPECT_EQ(Pay().PaidGold, 0) << "nothing left to pay";
  EXPECT_EQ(Gold(), 500);
}

TEST_F(PendingRewardsFixture, APaymentWhoseConfirmationNeverArrivedIsNotPaidAgain) {
  struct Case {
    const char* what;
    void (*interrupt)(PendingRewardsFixture&);
  };
  const Case cases[] = {
      {"the reply is lost",
       [](PendingRewardsFixture& f) {
         // The gold is credited but the payer sees a failure, so it has to keep the reward:
         // Remaining is 1 although the balance is already 500.
         f.backend->loseReplies = true;
         EXPECT_EQ(f.Pay().Remaining, 1u);
         f.backend->loseReplies = false;
       }},
      {"the app dies before the reward leaves the record",
       [](PendingRewardsFixture& f) {
         // Putting the old bytes back after a successful payment leaves the disk as a crash
         // between payment and removal would.
         std::string before = Files::ReadFile(f.Store().path());
         EXPECT_EQ(f.Pay().PaidGold, 500);
         Files::WriteFileAtomic(f.Store().path(), before);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs 0 gold and an empty record. Wiping the directory removes both, and the
    // backend must let go of its data before that.
    SetCurrentBackend(nullptr);
    backend.reset();
    fs::remove_all(dir);
    OpenBackend();
    Store().Add("1_5", 500);

    c.interrupt(*this);
    // Both interruptions end in the same state: the gold is credited, and the reward is still
    // recorded as unpaid.
    EXPECT_EQ(Gold(), 500);
    ASSERT_EQ(Store().Pending().size(), 1u);

    // PaidGold counts only newly credited gold, so it is 0 here. The reward must still leave the
    // record, or every later start would try it again.
    RewardPayout again = Pay();
    EXPECT_EQ(again.PaidGold, 0) << "already applied";
    EXPECT_EQ(again.Remaining, 0u);
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(Store().Pending().empty());
  }
}

TEST_F(PendingRewardsFixture, AnUnreadableRecordIsNeverOverwritten) {
  fs::create_directories(dir);
  // Well-formed JSON with text where the amount belongs. Adding and paying both have to throw
  // before they write, so the bytes stay as they were.
  const std::string bytes = "{\"Rewards\":{\"1_5\":{\"Gold\":\"x\"}}}";
  std::ofstream(Store().path(), std::ios::binary) << bytes;
  EXPECT_THROW(Store().Add("2_1", 100), std::runtime_error);
  EXPECT_THROW(Pay(), std::runtime_error);
  EXPECT_EQ(Files::ReadFile(Store().path()), bytes);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(PendingRewardsFixture, AFirstClearWhileOfflineIsPaidAtTheNextStartAndNeverAgain) {
  backend->offline = true;
  // The reward is on disk even though its payment fails, which is why a fresh store can pay it
  // later.
  RewardPayout atVictory = Await(Store().AddAndPayAsync("1_5", 500));
  EXPECT_EQ(atVictory.PaidGold, 0);
  EXPECT_EQ(atVictory.Remaining, 1u) << "kept, not lost";

  backend->offline = false;
  EXPECT_EQ(Pay().PaidGold, 500) << "the next start-up pays it";

  // The paid reward has left the pending ones, so the stage can be added again. The payment is
  // then recognised as already applied: no gold moves and the entry goes.
  RewardPayout replay = Await(Store().AddAndPayAsync("1_5", 500));
  EXPECT_EQ(replay.PaidGold, 0) << "a first clear seen again (its clear record lost) pays nothing";
  EXPECT_EQ(replay.Remaining, 0u);
  EXPECT_EQ(Gold(), 500);
}
