// The stage select scene in the real loop: cards built from the clear records and rewards, the
// chosen stage centred, locks that follow the carousel, and the OK and back buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/stageselect/SSGameCtl.h"
#include "battle/stageselect/StageListCtl.h"
#include "battle/stageselect/StageSelectScene.h"
#include "gamedata/StageSettingSO.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/Fade.h"
#include "shell/GameScenes.h"
#include "shell/LocalizationTestPrefs.h"
#include "shell/SceneStackManager.h"
#include "shell/SceneTransitionManager.h"
#include "shell/ScrollSnap.h"
#include "shell/SoundBGM.h"
#include "shell/SoundObject.h"
#include "storage/prefs/StagePrefs.h"
#include "storage/repo/ClearDataDictRepo.h"

using namespace engine;

namespace {

constexpr const char* kCarousel = "StageSelectCanvas/Carousel";
constexpr const char* kOk = "StageSelectCanvas/BtnOk";
constexpr int kOpenFrames = 60;  // preparation and the 0.5 s uncover

// Starts the game with private preferences and data files, then lets tests load the scene and read
// its cards, lock states and buttons. Records and the chosen stage must be saved before Load,
// which builds the cards from them. The helpers look objects up afresh on each call, because
// loading again replaces the scene and invalidates old references.
struct StageSelectFixture : ::testing::Test {
  // The engine refers to the platform and the driver to both, so this order must stay.
  HeadlessPlatform platform;
  Engine engine{platform};
  UiDriver ui{platform, engine};
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("siege-stageselect-" + std::to_string(::getpid()));

  // `withHome` false: the game as long as it has no home scene.
  explicit StageSelectFixture(bool withHome = true) {
    TempPrefs();  // the preferences stay in their own temporary folder
    std::filesystem::remove_all(dataDir);
    Files::SetDataDir(dataDir);
    ForgetStage();
    InstallAppSystems(engine);
    // The scene stack is shared by the process and would otherwise carry history from an earlier
    // test into the navigation checks.
    SceneStackManager::Reset();
    RegisterGameScenes(engine.scenes());
    // Fills in empty scenes as targets for the buttons, but leaves any scene the game already
    // registers alone. With withHome false, Home gets no stub.
    for (const char* stub : {"Battle", "Home"})
      if (!engine.scenes().IsRegistered(stub) && (withHome || std::string(stub) != "Home"))
        engine.scenes().Register(stub, [](Scene&) {});
  }
  // Clears the shared preferences and scene stack, then restores the data directory before
  // deleting the folder it pointed to.
  ~StageSelectFixture() override {
    ForgetStage();
    SceneStackManager::Reset();
    Files::ResetDataDir();
    std::filesystem::remove_all(dataDir);
  }

  // Removes both halves of the saved stage, level and wave, so that the scene starts without an
  // earlier choice.
  static void ForgetStage() {
    TempPrefs().DeleteKey(StagePrefs::KEY_STAGE_LEVEL);
    TempPrefs().DeleteKey(StagePrefs::KEY_STAGE_WAVE);
    TempPrefs().Save();
  }

  // Clear records with `stars` stars on each of `stages` ("1_1").
  static void Cleared(const std::vector<std::string>& stages, int stars = 1) {
    // Saves a complete new dictionary, so records from an earlier call do not linger; the
    // table-driven tests count on that between cases.
    ClearDataDict dict;
    for (const std::string& key : stages)
      dict[key] = ClearDataEntity{stars};
    ClearDataDictRepo().Save(dict);
  }

  // Loads the scene through the scene manager, as the scene flow does.
  Scene& Load() { return engine.scenes().LoadScene(StageSelectScene::SCENE_NAME); }
  // Loads and then runs long enough for the cover to go. Tests that only read cards use Load
  // alone, as the cards exist as soon as it returns.
  Scene& Open() {
    Scene& scene = Load();
    Frames(kOpenFrames);
    return scene;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame();
  }

  Scene& scene() { return engine.scenes().activeScene(); }
  StageListCtl& List() { return *scene().Get("StageListCtl").GetComponent<StageListCtl>(); }
  ScrollSnap& Snap() { return *scene().Get(kCarousel).GetComponent<ScrollSnap>(); }
  bool OkUsable() { return scene().Get(kOk).GetComponent<Button>()->interactable(); }
  GameObject& Card(int index) {
    return Snap().items.at(static_cast<std::size_t>(index))->gameObject();
  }
  std::string CardText(int index, const char* part) {
    return Card(index).Child(std::string("Padding/") + part).GetComponent<Text>()->text();
  }
  // Counts star images whose sprite differs from the empty one, so a card with one star yields 1
  // and not 3. The nodes are numbered from 1.
  int EarnedStars(int index) {
    int earned = 0;
    for (int i = 1; i <= 3; ++i)
      earned += Card(index)
                    .Child("Padding/Stars/Star" + std::to_string(i))
                    .GetComponent<Image>()
                    ->sprite() != List().unstarSprite;
    return earned;
  }
  bool Locked(int index) { return Card(index).Child("Padding/ImgStageLock").activeSelf(); }

  // Drags the carousel by most of `cards` card widths (positive: towards later stages), holds
  // still so that nothing coasts, lets go and waits for the snap.
  void Scroll(int cards) {
    constexpr int kSteps = 20;
    constexpr int kHold = 20;
    // Dragging left brings up later cards, hence the minus sign. For one card the drag covers 0.8
    // × 711 = 569 pixels, about 28 per step, which is enough for the snap to pick the neighbour.
    const Vector2 step{-0.8f * kCardPixels * static_cast<float>(cards) / kSteps, 0.0f};
    // Pointer events are scheduled by frame number, beginning with the next frame to be polled;
    // nothing moves until Frames runs below.
    std::int64_t frame = platform.framesPolled() + 1;
    Vector2 at = ui.CenterOf(kCarousel);
    platform.PointerDown(frame, at);
    for (int i = 1; i <= kSteps; ++i)
      platform.PointerMove(frame + i, at += step);
    // The release comes 20 frames after the last move, so the drag has no speed left to carry it
    // past the intended card.
    platform.PointerUp(frame + kSteps + kHold, at);
    // 20 frames of dragging, 20 of holding and 90 for the snap, 130 in all.
    Frames(kSteps + kHold + 90);
  }
  // One card's pitch on the 1280 × 720 screen.
  static constexpr float kCardPixels = 1920.0f / 1.8f * 720.0f / 1080.0f;
};

// The same fixture without a Home scene, for checking that navigation adapts to what is
// registered.
struct StageSelectWithoutHome : StageSelectFixture {
  StageSelectWithoutHome() : StageSelectFixture(false) {}
};

}  // namespace

TEST_F(StageSelectFixture, AStageOpensOnceTheStageBeforeItIsCleared) {
  struct Case {
    const char* what;
    std::vector<std::string> cleared;
    std::set<std::string> selectable;
  };
  // Records use an underscore and card names a hyphen, so clearing "1_1" is what opens "1-2". In
  // the third case the tenth wave is the last of its level, so its successor is 2-1. In the
  // fourth, 2-3 itself stays locked although it has a clear record, because 2-2 has none.
  const Case cases[] = {
      {"fresh install: only the first stage", {}, {"1-1"}},
      {"1-1 cleared opens 1-2", {"1_1"}, {"1-1", "1-2"}},
      {"the last wave of a level opens the next level",
       {"1_1", "1_2", "1_3", "1_4", "1_5", "1_6", "1_7", "1_8", "1_9", "1_10"},
       {"1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7", "1-8", "1-9", "1-10", "2-1"}},
      {"a cleared stage after a gap opens its successor only", {"2_3"}, {"1-1", "2-4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cleared(c.cleared);
    Load();
    ASSERT_EQ(List().models.size(), 30u) << "every stage of the packaged list";
    for (int i = 0; i < 30; ++i) {
      std::string name = CardText(i, "TxtName");
      bool open = c.selectable.count(name) > 0;
      // Model, lock image and star row are checked together, since all three must agree on whether
      // a card is open.
      EXPECT_EQ(List().models[static_cast<std::size_t>(i)]->CanSelect.Value(), open) << name;
      EXPECT_EQ(Locked(i), !open) << name << ": the lock covers a closed card";
      EXPECT_EQ(Card(i).Child("Padding/Stars").activeSelf(), open) << name;
    }
  }
}

TEST_F(StageSelectFixture, CardsShowStarsAndRewardsFromTheRecords) {
  ClearDataDict dict{{"1_1", {3}}, {"1_2", {1}}};
  ClearDataDictRepo().Save(dict);
  Load();
  struct Expect {
    int index;
    const char* name;
    const char* gold;
    int stars;
  };
  // Ten waves per level put 2-10 at index 10 + 9 = 19. Its gold also checks the thousands
  // separator.
  const Expect expects[] = {
      {0, "1-1", "0", 3},    // cleared: the reward is paid
      {1, "1-2", "0", 1},    // one star earned, two empty
      {2, "1-3", "130", 0},  // not cleared: the packaged first-clear gold
      {19, "2-10", "1,720", 0},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(CardText(e.index, "TxtName"), e.name);
    EXPECT_EQ(CardText(e.index, "TxtGold"), e.gold);
    EXPECT_EQ(EarnedStars(e.index), e.stars);
  }
  // Thumbnails load asynchronously, so unlike the texts they need a few frames before they can be
  // checked.
  Frames(3);
  EXPECT_NE(Card(0).Child("Padding/ImgStage").GetComponent<Image>()->sprite(), nullptr)
      << "the thumbnail arrived";
}

TEST_F(StageSelectFixture, TheChosenStageIsCentredAtStartAndOkFollowsItsLock) {
  struct Case {
    const char* what;
    StagePrefsDto chosen;
    int index;
    bool ok;
  };
  // Clearing 1-1 and 1-2 leaves 1-3 open at index 2, while 2-1 at index 10 is centred but locked.
  // A choice that is not in the list falls back to index 0, which is always open.
  const Case cases[] = {
      {"an open stage", {1, 3}, 2, true},
      {"a stage of a later level", {2, 1}, 10, false},
      {"a stage missing from the list: the first card", {9, 9}, 0, true},
  };
  Cleared({"1_1", "1_2"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StagePrefs::Save(c.chosen);
    Open();
    EXPECT_EQ(Snap().Index(), c.index);
    EXPECT_EQ(OkUsable(), c.ok);
    RectTransform& centred = *Snap().items.at(static_cast<std::size_t>(c.index));
    // The view is 1280 pixels wide, so its middle is 640; the pixel of tolerance absorbs the rest
    // of the snap.
    EXPECT_NEAR(centred.screenRect().center().x, 640.0f, 1.0f) << "in the middle of the view";
  }
}

TEST_F(StageSelectFixture, ScrollingToALockedCardDisablesOkAndScrollingBackEnablesIt) {
  Cleared({"1_1"});
  // The chosen stage sits between an open card and a locked one, so one scroll in either direction
  // has somewhere to go.
  StagePrefs::Save({1, 2});
  Open();
  ASSERT_EQ(Snap().Index(), 1);
  EXPECT_TRUE(OkUsable());

  Scroll(1);
  ASSERT_EQ(Snap().Index(), 2);
  EXPECT_FALSE(OkUsable()) << "1-3 is locked";
  ui.Press(kOk);
  // As many frames as the successful transitions in the other tests get, so staying put is not
  // just a matter of leaving too early.
  Frames(60);
  EXPECT_EQ(scene().name(), StageSelectScene::SCENE_NAME) << "a locked card goes nowhere";
  // The refused press must not overwrite the saved choice with the locked 1-3.
  EXPECT_TRUE(StagePrefs::Load().Equals({1, 2}));

  Scroll(-1);
  ASSERT_EQ(Snap().Index(), 1);
  EXPECT_TRUE(OkUsable());
}

// With no stage chosen the carousel opens on 1-1, so the saved 1-2 can only come from scrolling.
TEST_F(StageSelectFixture, ConfirmingSavesTheCentredStageAndGoesToBattle) {
  Cleared({"1_1"});
  Open();
  ASSERT_EQ(Snap().Index(), 0);
  Scroll(1);
  ASSERT_EQ(Snap().Index(), 1);
  ui.Press(kOk);
  EXPECT_TRUE(StagePrefs::Load().Equals({1, 2})) << "saved at the press";
  // Opens a second Prefs on the same folder, which reads the file and not the values TempPrefs
  // holds in memory.
  EXPECT_EQ(Prefs(TempPrefs().path().parent_path()).GetInt(StagePrefs::KEY_STAGE_WAVE), 2)
      << "and on disk";
  Frames(60);
  EXPECT_EQ(scene().name(), "Battle");
  // The scene being left is pushed on the stack, so Battle has a way back to it.
  EXPECT_EQ(SceneStackManager::Instance().stack(), std::vector<std::string>{"StageSelect"});
}

TEST_F(StageSelectFixture, BackGoesHome) {
  Open();
  ui.Press("StageSelectCanvas/BtnBack");
  Frames(60);
  EXPECT_EQ(scene().name(), "Home");
}

TEST_F(StageSelectFixture, AFailedPreparationShowsTheErrorDialogWhoseButtonGoesHome) {
  Load();
  // Replaced after loading but before the first frame, because the preparation starts once frames
  // run. The co_return is never reached, but it makes the lambda a coroutine, so the exception
  // travels in the returned task instead of escaping from the call.
  scene().Get("SSGameCtl").GetComponent<SSGameCtl>()->preparation = []() -> Task<void> {
    throw std::runtime_error("ステージが読めません。");
    co_return;
  };
  Frames(kOpenFrames);
  GameObject& dialog = scene().Get("ErrorDialog/fullScreenBG");
  ASSERT_TRUE(dialog.activeSelf());
  ui.Press("ErrorDialog/fullScreenBG/Panel/parentButton/btnYes");
  Frames(60);
  EXPECT_EQ(scene().name(), "Home");
}

// Neither button may lead to a scene the game does not have: loading it would end the game.
TEST_F(StageSelectWithoutHome, NoButtonLeadsToAMissingHomeScene) {
  Load();
  EXPECT_FALSE(scene().Get("StageSelectCanvas/BtnBack").activeSelf()) << "nowhere to go back to";
  // The override belongs to this scene's controller only. Loading the stage list again creates a
  // new controller with the normal preparation, which is why the second attempt succeeds.
  scene().Get("SSGameCtl").GetComponent<SSGameCtl>()->preparation = []() -> Task<void> {
    throw std::runtime_error("ステージが読めません。");
    co_return;
  };
  Frames(kOpenFrames);
  ASSERT_TRUE(scene().Get("ErrorDialog/fullScreenBG").activeSelf());
  ui.Press("ErrorDialog/fullScreenBG/Panel/parentButton/btnYes");
  // Twice the opening time: the press first has to leave the scene, and the reloaded one then has
  // to prepare and uncover.
  Frames(kOpenFrames * 2);
  EXPECT_EQ(scene().name(), "StageSelect") << "the stage list again";
  EXPECT_FALSE(scene().Get("ErrorDialog/fullScreenBG").activeSelf()) << "prepared this time";
}

TEST_F(StageSelectFixture, TheFirstStageOfAnyListIsOpenAndAStageWithoutRewardShowsMinusOne) {
  // Level 2 with two waves and level 4 with one make three cards: 2-1, 2-2 and 4-1. The list
  // starting at 2-1 shows that the open first card is decided by position and not by the name 1-1.
  const StageSettingSO table{{{2, 2}, {4, 1}}};
  // Registering under the same name replaces the scene's builder. The table is captured by
  // reference, so both loads must happen while this local exists.
  engine.scenes().Register(StageSelectScene::SCENE_NAME,
                           [&table](Scene& scene) { StageSelectScene::BuildWith(scene, table); });
  Load();
  ASSERT_EQ(List().models.size(), 3u);
  EXPECT_EQ(CardText(0, "TxtName"), "2-1");
  EXPECT_FALSE(Locked(0)) << "the list's first stage needs no clear";
  EXPECT_TRUE(Locked(1));
  EXPECT_EQ(CardText(2, "TxtName"), "4-1");
  EXPECT_EQ(CardText(2, "TxtGold"), "-1") << "no reward entry";

  // A clear record takes precedence over the absent reward, turning -1 into 0.
  Cleared({"4_1"}, 2);
  Load();
  EXPECT_EQ(CardText(2, "TxtGold"), "0") << "cleared";
  EXPECT_EQ(EarnedStars(2), 2);
}

TEST_F(StageSelectFixture, OpeningPlaysTheHomeMusicAndUncoversOnceTheFieldIsLaidOut) {
  // The sound object lives in the persistent scene, so it survives the scene load and can carry
  // one track over into the next.
  SoundObject::Build(engine.scenes().persistentScene());
  Frames(1);
  // Battle music is started first so that the later check proves a change of track.
  SoundBGM::Instance()->Battle();
  Scene& scene = Load();
  Fade& cover = *scene.Get("SceneTransitionManager").GetComponent<SceneTransitionManager>()->fade;
  Frames(1);
  // 1 means fully covered and 0 fully uncovered. After one frame the cover must still be closed
  // while the field already exists behind it.
  EXPECT_EQ(cover.cutoutRange, 1.0f) << "covered while the field is laid out";
  ASSERT_NE(scene.Find("Field"), nullptr);
  Frames(kOpenFrames);
  EXPECT_EQ(cover.cutoutRange, 0.0f);
  Frames(150);  // the battle music fades out first
  EXPECT_EQ(SoundBGM::Instance()->currentClip()->name(), "home");
}
