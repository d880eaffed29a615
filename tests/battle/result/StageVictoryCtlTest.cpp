// The stage battle's outcome: best stars kept per stage, the first-clear gold paid exactly once
// (also after a failed backend update), the review asked for on the right first clears.
#include "battle/result/StageVictoryCtl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "battle/result/ResultScene.h"
#include "online/PendingRewards.h"
#include "online/PlayerObserver.h"
#include "platform/core/Files.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/FormatMod.h"
#include "shell/LKey.h"
#include "shell/Msg.h"
#include "storage/repo/ClearDataDictRepo.h"

namespace {

// The keys are level and wave joined by an underscore, so {1, 5} finds 500 gold. Stage 2_10 has no
// entry here, and its first clear therefore pays 0.
constexpr const char* REWARDS = R"({"Reward":{"1_5":{"Gold":500},"1_3":{"Gold":1200}}})";

// A stage battle's result handler over the scene's dialog and backend double.
struct StageResult : ResultScene {
  StagePrefsDto stage;
  int reviews = 0;
  StageVictoryCtl victory;

  // The base class is built first, so dialog() already exists when the victory handler receives
  // it. The review callback captures this, which ties the handler to this very object. The reward
  // table is put in place in the body, before a test can start a victory.
  explicit StageResult(StagePrefsDto played)
      : ResultScene(played), stage(played), victory(dialog(), played, [this] { ++reviews; }) {
    PutPackaged("Storage/stage_reward", REWARDS);
  }

  // Runs the victory to its end; the failure it ended with, if any.
  std::optional<std::string> Win(int star) {
    engine::Task<void> task = victory.SaveAsync(star);
    // The save needs frames to go on, so the loop has to run until the task is done before its
    // result can be read.
    RunUntil([&] { return task.IsCompleted(); });
    try {
      // Result rethrows the failure the task ended with. Only a std::runtime_error is turned into
      // text here; another exception type would leave Win and fail the test.
      task.Result();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return std::nullopt;
  }
  // Gold the player record gained.
  int PlayerGold() const { return PlayerObserver::Instance().Gold.Value(); }
  // Reads the records from storage again, not from the handler, so it shows what was really saved.
  // No record gives nullopt, which keeps "not cleared" apart from a number of stars.
  std::optional<int> StoredStars() const {
    ClearDataDict dict = ClearDataDictRepo().LoadRecord();
    auto found = dict.find(stage.GetClearDataKeyName());
    return found == dict.end() ? std::nullopt : std::optional<int>(found->second.Star);
  }
  // The plain path lets a test write the file by hand and compare it byte for byte afterwards.
  std::filesystem::path ClearDataFile() const {
    return base / "data" / "Storage" / "clear_data.json";
  }
  bool Completed() { return dialog().btnBackToHome->interactable(); }
  bool Waiting() { return dialog().txtWaitForCompletion->gameObject().activeSelf(); }
  // Not a plain query: it runs three seconds first, because the badge comes late. With three stars
  // it appears about 0.7 + 1.0 = 1.7 s after opening. Checks on the state right after the save
  // belong before this call.
  bool ShowsNewRecord() {
    RunFor(3.0);
    return dialog().NewRecordTfm->gameObject().activeSelf();
  }
};

}  // namespace

TEST(StageVictoryCtl, KeepsTheBestStarsAndPaysOnlyTheFirstClear) {
  struct Case {
    const char* what;
    StagePrefsDto stage;
    // Without a value no file is written, so the stage counts as not yet cleared; with one, the
    // stage starts with that many stars.
    std::optional<int> storedBefore;
    int star;
    int storedAfter;
    bool newRecord;
    std::int64_t gold;
    bool review;
  };
  // Gold depends on the first clear alone: going from 1 to 3 stars is a new record but pays 0. The
  // review is asked for on first clears of waves 5 and 10, not on wave 3 and not when a replay
  // improves the stars.
  const Case cases[] = {
      {"first clear of a wave-5 stage", {1, 5}, std::nullopt, 2, 2, true, 500, true},
      {"first clear of a wave-3 stage", {1, 3}, std::nullopt, 1, 1, true, 1200, false},
      {"first clear of a wave-10 stage without a reward",
       {2, 10},
       std::nullopt,
       3,
       3,
       true,
       0,
       true},
      {"more stars than before", {1, 5}, 1, 3, 3, true, 0, false},
      {"as many stars as before", {1, 5}, 2, 2, 2, false, 0, false},
      {"fewer stars than before", {1, 5}, 3, 1, 3, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageResult result(c.stage);
    std::string before;
    if (c.storedBefore) {
      // Spaced as no save would write it, so a rewrite shows.
      before = "{ \"" + c.stage.GetClearDataKeyName() +
               "\": { \"Star\": " + std::to_string(*c.storedBefore) + " } }";
      std::filesystem::create_directories(result.ClearDataFile().parent_path());
      engine::Files::WriteFileAtomic(result.ClearDataFile(), before);
    }

    EXPECT_EQ(result.Win(c.star), std::nullopt);

    EXPECT_EQ(result.StoredStars(), c.storedAfter);
    // Equal or fewer stars must not touch the file. Its content is compared with the spaced text
    // written above, which would differ after a rewrite even if the stars were the same.
    if (!c.newRecord) {
      EXPECT_EQ(engine::Files::ReadFile(result.ClearDataFile()), before) << "nothing saved";
    }
    // The backend's gold and the local player record are checked separately, since either could be
    // updated without the other.
    EXPECT_EQ(result.Gold(), c.gold);
    EXPECT_EQ(result.PlayerGold(), c.gold) << "the record gains what the backend paid";
    EXPECT_EQ(result.dialog().txtGold->text(), FormatMod::Gold(c.gold));
    EXPECT_EQ(result.reviews, c.review ? 1 : 0);
    EXPECT_TRUE(PendingRewardStore().Pending().empty());
    EXPECT_TRUE(result.Completed());
    EXPECT_FALSE(result.Waiting());
    EXPECT_EQ(result.ShowsNewRecord(), c.newRecord);
  }
}

TEST(StageVictoryCtl, AFailedGoldUpdateKeepsTheRewardUntilALaterVictoryPaysItOnce) {
  StageResult result({1, 5});
  result.backend->offline = true;
  std::optional<std::string> failure = result.Win(2);
  ASSERT_TRUE(failure.has_value()) << "the failure reaches the scene's error dialog";
  EXPECT_EQ(result.StoredStars(), 2) << "the clear is recorded";
  // Being online again has paid nothing at this point: the reward still waits in the pending store
  // until the next victory runs.
  result.backend->offline = false;
  EXPECT_EQ(result.Gold(), 0);
  EXPECT_EQ(result.PlayerGold(), 0);
  EXPECT_EQ(PendingRewardStore().Pending().size(), 1u) << "the reward is kept, not lost";
  EXPECT_FALSE(result.Completed()) << "no way home while the result is not saved";
  EXPECT_TRUE(result.Waiting());

  // One star is below the stored two, so this win is no record and earns nothing itself. It still
  // pays the 500 gold left pending by the first one.
  EXPECT_EQ(result.Win(1), std::nullopt) << "the next victory on the stage";
  EXPECT_EQ(result.Gold(), 500);
  EXPECT_EQ(result.PlayerGold(), 500);
  EXPECT_EQ(result.dialog().txtGold->text(), "0") << "a replay shows no reward";
  EXPECT_TRUE(PendingRewardStore().Pending().empty());
  EXPECT_TRUE(result.Completed());

  // Three stars improve the record, but the pending store is empty and the stage is already
  // cleared, so the gold stays at 500.
  EXPECT_EQ(result.Win(3), std::nullopt);
  EXPECT_EQ(result.Gold(), 500) << "paid once";
  EXPECT_EQ(result.PlayerGold(), 500);
}

TEST(StageVictoryCtl, AFirstClearCountsOnlyOnceItsRewardIsKept) {
  StageResult result({1, 5});
  // The JSON breaks off after the colon and cannot be parsed, so the pending store cannot take up
  // the new reward.
  const std::string unreadable = "{\"Rewards\":";
  std::filesystem::path pending = PendingRewardStore().path();
  std::filesystem::create_directories(pending.parent_path());
  engine::Files::WriteFileAtomic(pending, unreadable);

  EXPECT_TRUE(result.Win(2).has_value());
  // The reward has to be kept before the clear is recorded. In the opposite order a failure here
  // would leave the stage cleared and its first-clear gold lost.
  EXPECT_EQ(result.StoredStars(), std::nullopt) << "the stage still offers its reward";
  EXPECT_EQ(result.Gold(), 0);
  EXPECT_EQ(engine::Files::ReadFile(pending), unreadable);
}

TEST(StageVictoryCtl, LeavingWhileTheGoldIsPaidStillPaysItAndLeavesTheDialogAlone) {
  StageResult result({1, 5});
  result.backend->delayFrames = 150;  // a backend over the network
  // Started by hand, since Win would run the task to its end and leave no time to press a button
  // in between.
  engine::Task<void> win = result.victory.SaveAsync(2);
  result.engine.RunFrame();
  ASSERT_FALSE(win.IsCompleted()) << "the backend is still answering";

  const std::weak_ptr<void> playedScene = result.dialog().gameObject().lifetime();
  result.ui.Press(std::string(ResultScene::BUTTONS) + "BtnRetry");
  bool goneFirst = false;
  // A limit in real time makes a payment that does not finish fail the checks below and not hang
  // the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!win.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
    // Taken before the frame runs, so after the loop it tells whether the scene was gone before
    // the frame that completed the payment. Reading it after the frame could not tell which came
    // first.
    goneFirst = playedScene.expired();
    result.engine.RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(goneFirst) << "the battle was reloaded before the backend answered";
  ASSERT_TRUE(win.IsCompleted());
  // Rethrows a failure of the task, so touching the vanished dialog or a failed payment cannot
  // pass unnoticed.
  win.Result();
  result.backend->delayFrames = 0;
  EXPECT_EQ(result.Gold(), 500);
  EXPECT_EQ(result.PlayerGold(), 500);
  EXPECT_TRUE(PendingRewardStore().Pending().empty());
}

TEST(StageVictoryCtl, ADefeatShowsTheDialogAndSavesNothing) {
  StageResult result({1, 5});
  engine::Task<void> lose = result.victory.LoseAsync(DefeatReason::ArmyLost);
  // No frame has run since the call: a defeat has nothing to save, so the task is already complete
  // when it returns.
  ASSERT_TRUE(lose.IsCompleted());
  lose.Result();
  EXPECT_EQ(result.dialog().TxtTitle->text(), Msg::Get(LKey::RESULT_TITLE_DEFEAT));
  EXPECT_EQ(result.dialog().txtReason->text(), Msg::Get(LKey::RESULT_REASON_ARMY_LOST));
  EXPECT_FALSE(result.dialog().txtGold->gameObject().activeInHierarchy()) << "nothing earned";
  EXPECT_TRUE(result.Completed());
  EXPECT_FALSE(std::filesystem::exists(result.ClearDataFile()));
  EXPECT_FALSE(result.ShowsNewRecord());
}
