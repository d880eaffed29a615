// The result dialog in the real loop: the panel slides in, earned stars fill one after the
// other, a new record wobbles, and each button leads where it says.
#include "battle/result/BattleResultDialogCtl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/result/BattleResultDto.h"
#include "battle/result/ResultScene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/LKey.h"
#include "shell/Msg.h"
#include "storage/prefs/StagePrefs.h"
#include "storage/repo/ClearDataDictRepo.h"

namespace {

// Gold is fixed at 1234, a sum above a thousand, so the tests can also see the dialog group its
// digits as "1,234".
BattleResultDto Won(int star, bool newRecord) {
  BattleResultDto result;
  result.Star = star;
  result.Gold = 1234;
  result.IsNewStar = newRecord;
  return result;
}

// Reads the x scale of each star in the order of dialog.stars, so index 0 is the star that fills
// first. An unearned star stays at 0 and a filled one ends at 1.
std::vector<float> StarScales(BattleResultDialogCtl& dialog) {
  std::vector<float> scales;
  for (engine::Transform* star : dialog.stars)
    scales.push_back(star->localScale().x);
  return scales;
}

}  // namespace

TEST(BattleResultDialogCtl, AWinSlidesInAndFillsTheEarnedStarsOneAfterTheOther) {
  ResultScene scene;
  BattleResultDialogCtl& dialog = scene.dialog();
  engine::GameObject& background = scene.scene().Get("BattleResultDialog/Background");
  engine::Transform& panel = scene.scene().Get("BattleResultDialog/Background/Dialog").transform();
  // The resting height has to be read before OpenWin, because opening moves the panel away from
  // it. The last check compares the panel with this value again.
  const float rest = panel.localPosition().y;
  ASSERT_FALSE(background.activeSelf()) << "closed until the battle ends";
  ASSERT_EQ(dialog.stars.size(), 3u);

  dialog.OpenWin(Won(2, false));
  EXPECT_TRUE(background.activeSelf());
  EXPECT_EQ(dialog.txtGold->text(), "1,234");
  // One frame lets the opening take effect, so the panel is seen near the bottom of its slide and
  // not yet on its way to rest.
  scene.engine.RunFrame();
  EXPECT_LT(panel.localPosition().y, rest - 400.0f) << "rises from below";

  // Arrives at 0.7 s; star i then grows from i × 0.4 s on for 0.5 s.
  enum Star { EMPTY, GROWING, FULL };
  struct Moment {
    double at;  // seconds since the dialog opened
    std::vector<Star> stars;
  };
  // Star 0 grows from 0.7 s to 1.2 s and star 1 from 1.1 s to 1.6 s. At 1.05 s only star 0 is
  // moving, and at 1.65 s both are full. A third earned star would have started at 1.5 s, so the
  // 1.65 s row already shows that it was left out.
  const Moment moments[] = {
      {0.65, {EMPTY, EMPTY, EMPTY}},
      {1.05, {GROWING, EMPTY, EMPTY}},
      {1.65, {FULL, FULL, EMPTY}},
      {4.0, {FULL, FULL, EMPTY}},  // two stars earned, the third stays empty
  };
  // The single frame run above counts as time since opening. Each pass then runs only the
  // difference to its moment, for example 1.05 - 0.65 = 0.4 s for the second one.
  double elapsed = engine::HeadlessPlatform::kFrameSeconds;
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.at);
    scene.RunFor(moment.at - elapsed);
    elapsed = moment.at;
    std::vector<Star> stars;
    // The comparison with 0 and 1 is exact, so an animation that stopped just short of full size
    // would count as GROWING and fail the 1.65 s row.
    for (float scale : StarScales(dialog))
      stars.push_back(scale == 0.0f ? EMPTY : scale == 1.0f ? FULL : GROWING);
    EXPECT_EQ(stars, moment.stars);
  }
  EXPECT_NEAR(panel.localPosition().y, rest, 1e-3f);
  EXPECT_FALSE(dialog.NewRecordTfm->gameObject().activeSelf());
}

TEST(BattleResultDialogCtl, ANewRecordAppearsAfterTheStarsAndWobbles) {
  ResultScene scene;
  BattleResultDialogCtl& dialog = scene.dialog();
  engine::Transform& badge = *dialog.NewRecordTfm;
  const float tilt = badge.localRotationZ();
  // With no tilt the badge would equal its own mirror, and the sign changes counted below would
  // mean nothing.
  ASSERT_NE(tilt, 0.0f);

  dialog.OpenWin(Won(3, true));
  scene.RunFor(dialog.duration + 0.9);  // arrived; the badge waits (3 - 1 + 0.5) × 0.4 s
  EXPECT_FALSE(badge.gameObject().activeSelf());
  EXPECT_EQ(badge.localRotationZ(), tilt);
  // The badge is due 1.0 s after the panel has arrived. The run above stopped at 0.9 s, and these
  // 0.2 s carry the time to 1.1 s, so the two checks enclose the moment it appears.
  scene.RunFor(0.2);
  EXPECT_TRUE(badge.gameObject().activeSelf());

  // Back and forth between the tilt and its mirror, for good.
  float lowest = tilt;
  float highest = tilt;
  int turns = 0;
  float previous = badge.localRotationZ();
  for (int frame = 0; frame < 240; ++frame) {
    scene.engine.RunFrame();
    const float angle = badge.localRotationZ();
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
    // The comparison adds 1 when the angle changes sign since the last frame. A swing from the
    // tilt to its mirror passes zero once, so four seconds of 0.6 s swings give 4 / 0.6, about
    // 6.7, hence at least 6 turns.
    turns += (previous > 0.0f) != (angle > 0.0f);
    previous = angle;
  }
  // The angle is sampled once a frame and can miss the exact turning point, which is why both ends
  // have a tolerance. The two checks take the resting tilt to be positive.
  EXPECT_NEAR(lowest, -tilt, 0.2f);
  EXPECT_NEAR(highest, tilt, 0.2f);
  EXPECT_GE(turns, 6) << "four seconds of 0.6 s swings";
}

TEST(BattleResultDialogCtl, EachButtonLeadsWhereItSays) {
  using STM = SceneTransitionManager;
  // One press and its outcome: the stage being played, the button, the scene it must lead to, the
  // scene stack afterwards and the stage that is stored as chosen.
  struct Case {
    const char* what;
    StagePrefsDto playing;
    const char* button;
    const char* scene;
    std::vector<std::string> stack;
    StagePrefsDto chosen;
  };
  const Case cases[] = {
      {"stage list as a new stack",
       {1, 2},
       "BtnStageSelect",
       STM::SCENE_STAGE_SELECT,
       {"Home"},
       {1, 2}},
      {"next stage within the level", {1, 2}, "BtnNext", STM::SCENE_BATTLE, {}, {1, 3}},
      {"next stage after the level's last wave", {1, 5}, "BtnNext", STM::SCENE_BATTLE, {}, {2, 1}},
      {"no stage after the last one: the same again",
       {2, 10},
       "BtnNext",
       STM::SCENE_BATTLE,
       {},
       {2, 10}},
      {"retry", {1, 2}, "BtnRetry", STM::SCENE_BATTLE, {}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResultScene scene(c.playing);
    scene.dialog().OpenWin(Won(1, false));
    scene.RunFor(1.0);
    // A scene that is loaded again has the same name as before, so the name alone could not prove
    // that a retry left it. The weak pointer expires only when the old dialog object is really
    // gone.
    std::weak_ptr<void> before = scene.scene().Get(ResultScene::DIALOG).lifetime();

    scene.ui.Press(std::string(ResultScene::BUTTONS) + c.button);
    scene.RunFor(2.0);

    EXPECT_TRUE(before.expired()) << "the scene was left";
    EXPECT_EQ(scene.scene().name(), c.scene);
    EXPECT_EQ(SceneStackManager::Instance().stack(), c.stack);
    // The stage for the next battle travels through the stored prefs, so they are loaded afresh
    // here. After {1, 5} they must hold {2, 1}.
    EXPECT_TRUE(StagePrefs::Load().Equals(c.chosen));
  }
}

TEST(BattleResultDialogCtl, TheWayHomeOpensOnlyOnceTheResultIsSaved) {
  ResultScene scene;
  BattleResultDialogCtl& dialog = scene.dialog();
  int clicks = 0;
  // The test's own listener counts the clicks that get through, so a refused press is visible
  // without any scene change.
  dialog.btnBackToHome->onClick.AddListener([&clicks] { ++clicks; });
  dialog.OpenLose(DefeatReason::TimeUp);
  scene.RunFor(1.0);
  const std::string home = std::string(ResultScene::BUTTONS) + "BtnBackToHome";

  // A press before Complete does not reach the listener. It brings up the waiting text instead,
  // which Complete takes away again.
  scene.ui.Press(home);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(dialog.txtWaitForCompletion->gameObject().activeSelf());

  dialog.Complete();
  scene.ui.Press(home);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(dialog.txtWaitForCompletion->gameObject().activeSelf());
}

TEST(BattleResultDialogCtl, ADefeatNamesItsReasonAndOffersOnlyAnOpenNextStage) {
  struct Case {
    const char* what;
    StagePrefsDto playing;
    // Whether a one-star record of the played stage exists beforehand. That record is what opens
    // the next stage after a defeat, unless no stage follows, as with {2, 10}.
    bool clearedBefore;
    DefeatReason reason;
    const char* reasonKey;
    bool offersNext;
  };
  const Case cases[] = {
      {"time up, the next stage still locked",
       {1, 2},
       false,
       DefeatReason::TimeUp,
       LKey::RESULT_REASON_TIME_UP,
       false},
      {"army lost on a stage cleared before",
       {1, 2},
       true,
       DefeatReason::ArmyLost,
       LKey::RESULT_REASON_ARMY_LOST,
       true},
      {"given up on the last stage",
       {2, 10},
       true,
       DefeatReason::Surrender,
       LKey::RESULT_REASON_SURRENDER,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResultScene scene(c.playing);
    // The record has to be stored before OpenLose, so that the dialog finds it when it decides
    // whether to offer the next stage.
    if (c.clearedBefore)
      ClearDataDictRepo().SaveOne(c.playing, ClearDataEntity{.Star = 1});
    BattleResultDialogCtl& dialog = scene.dialog();
    dialog.OpenLose(c.reason);
    scene.RunFor(1.0);
    EXPECT_EQ(dialog.TxtTitle->text(), Msg::Get(LKey::RESULT_TITLE_DEFEAT));
    ASSERT_TRUE(dialog.txtReason->gameObject().activeInHierarchy());
    EXPECT_EQ(dialog.txtReason->text(), Msg::Get(c.reasonKey));
    // The check above has Msg::Get on its expected side and would also hold if a missing text came
    // back as its key. This one rules that out.
    EXPECT_NE(dialog.txtReason->text(), c.reasonKey) << "the tables have it";
    EXPECT_FALSE(dialog.goldRow->activeSelf()) << "nothing earned";
    EXPECT_EQ(dialog.btnNext->gameObject().activeInHierarchy(), c.offersNext);
    EXPECT_TRUE(dialog.btnRetry->gameObject().activeInHierarchy());
  }

  // A locked next stage stays locked even if its button is pressed somehow.
  ResultScene scene({1, 2});
  scene.dialog().OpenLose(DefeatReason::TimeUp);
  // Invoke calls the listeners directly, without a press on the screen, so the handler itself has
  // to refuse the locked stage.
  scene.dialog().btnNext->onClick.Invoke();
  scene.RunFor(2.0);
  EXPECT_TRUE(StagePrefs::Load().Equals({1, 2}));
}

TEST(BattleResultDialogCtl, AWinShowsTheRewardWithItsLabelAndCoin) {
  ResultScene scene;
  BattleResultDialogCtl& dialog = scene.dialog();
  dialog.OpenWin(Won(3, true));
  scene.RunFor(1.0);
  ASSERT_TRUE(dialog.goldRow->activeInHierarchy());
  EXPECT_EQ(dialog.txtGold->text(), "1,234");
  const std::string row = "BattleResultDialog/Background/Dialog/Gold/";
  EXPECT_EQ(scene.scene().Get(row + "TxtGoldLabel").GetComponent<engine::Text>()->text(),
            Msg::Get(LKey::RESULT_GOLD_LABEL));
  EXPECT_NE(scene.scene().Get(row + "ImgCoin").GetComponent<engine::Image>()->sprite(), nullptr);
  // The reason line belongs to a defeat, so a win must keep it hidden while the gold row shows.
  EXPECT_FALSE(dialog.txtReason->gameObject().activeInHierarchy());
}
