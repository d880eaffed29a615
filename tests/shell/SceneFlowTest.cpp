// The scene flow in the real loop: the back-stack, the cover while leaving a scene, the
// loading animation and the uncover while entering one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Task.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Fade.h"
#include "shell/FadeImage.h"
#include "shell/SceneStackManager.h"
#include "shell/SceneTransitionManager.h"
#include "shell/SpriteAnimation.h"

using namespace engine;

namespace {

using Stack = std::vector<std::string>;

// Notes the frames the loading image was shown and hidden in.
class AnimProbe : public Component {
 public:
  // Entries look like "on@12", so one comparison checks the order of the switches and their frames
  // together.
  void OnEnable() override { switches.push_back("on@" + Frame()); }
  void OnDisable() override { switches.push_back("off@" + Frame()); }
  std::vector<std::string> switches;

 private:
  static std::string Frame() { return std::to_string(Time::Get().frameCount()); }
};

// The default cover and a transition manager on "Flow".
void BuildFlow(Scene& scene) {
  Fade& fade = BuildSceneCover(scene);
  // The probe sits on the loading image itself, because its OnEnable and OnDisable fire only when
  // that object is switched on or off.
  fade.imgLoading->AddComponent<AnimProbe>();
  scene.CreateObject("Flow").AddComponent<SceneTransitionManager>().fade = &fade;
}

struct SceneFlowFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};

  SceneFlowFixture() {
    InstallCoreSystems(engine);
    // The stack lives in a static instance and would otherwise carry over from one test to the
    // next; the destructor clears it again.
    SceneStackManager::Reset();
    // The scenes differ in nothing but their names, so a test can tell a move only by the name,
    // the stack and the replaced objects.
    for (const char* name : {"Start", "Home", "StageSelect", "Battle", "BattleOnline", "SelfBattle",
                             "Craft", "Formation"})
      engine.scenes().Register(name, BuildFlow);
  }
  ~SceneFlowFixture() override { SceneStackManager::Reset(); }

  std::string ActiveName() { return engine.scenes().activeScene().name(); }
  GameObject& FlowObject() { return engine.scenes().activeScene().Get("Flow"); }
  // These helpers start from the active scene on each call. After a switch they give the new
  // scene's objects, and references taken earlier are no longer valid.
  SceneTransitionManager& Flow() { return *FlowObject().GetComponent<SceneTransitionManager>(); }
  Fade& Cover() { return *Flow().fade; }
  // The cast is unchecked and holds only as long as BuildSceneCover puts a FadeImage into this
  // field.
  FadeImage& CoverImage() { return *static_cast<FadeImage*>(Cover().fade); }
  AnimProbe& Anim() { return *Cover().imgLoading->GetComponent<AnimProbe>(); }
  bool Animating() { return Cover().imgLoading->activeSelf() && Cover().spriteAnimation->active; }
  const Stack& BackStack() { return SceneStackManager::Instance().stack(); }

  // Frames run until the active scene is replaced (also by itself); -1 when it is not within
  // `maxFrames`. `ranges` gets the cover's range after every frame the old scene is still there.
  int FramesUntilSceneChanges(std::vector<float>* ranges = nullptr, int maxFrames = 120) {
    // The lifetime handle of the old Flow object expires when its scene is destroyed. Comparing
    // names would miss a reload, where Battle is replaced by Battle.
    std::weak_ptr<void> old = FlowObject().lifetime();
    for (int frame = 1; frame <= maxFrames; ++frame) {
      engine.RunFrame();
      // This test comes before the range is read, since Cover() would already give the new scene's
      // cover. So `ranges` ends up one entry shorter than the returned frame count: 30 frames give
      // 29 ranges.
      if (old.expired())
        return frame;
      if (ranges)
        ranges->push_back(Cover().cutoutRange);
    }
    return -1;
  }
};

}  // namespace

TEST_F(SceneFlowFixture, BackStackFollowsTheMovesBetweenScenes) {
  struct Move {
    const char* what;
    void (SceneTransitionManager::*go)();
    const char* scene;
    Stack stack;
  };
  // The rows build on each other, each starting from the scene and stack the row before left
  // behind. From Home, GoStageSelect pushes Home and GoBattle pushes StageSelect; the new stack
  // then drops both entries for a single Home, which GoBack takes off again. The first GoBack
  // leaves Start without pushing it.
  const Move moves[] = {
      {"empty stack goes home", &SceneTransitionManager::GoBack, "Home", {}},
      {"forward pushes", &SceneTransitionManager::GoStageSelect, "StageSelect", {"Home"}},
      {"forward pushes again",
       &SceneTransitionManager::GoBattle,
       "Battle",
       {"Home", "StageSelect"}},
      {"retry keeps the stack",
       &SceneTransitionManager::ReloadNoStack,
       "Battle",
       {"Home", "StageSelect"}},
      {"new stack", &SceneTransitionManager::GoStageSelectAsNewStack, "StageSelect", {"Home"}},
      {"back pops", &SceneTransitionManager::GoBack, "Home", {}},
      {"back again on an empty stack", &SceneTransitionManager::GoBack, "Home", {}},
  };
  engine.scenes().LoadScene("Start");
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    (Flow().*move.go)();
    // No frame has run since the call, so this sees the stack while the old scene is still active.
    EXPECT_EQ(BackStack(), move.stack) << "the stack changes when the load starts";
    ASSERT_GT(FramesUntilSceneChanges(), 0) << "a fresh scene, also on a reload";
    EXPECT_EQ(ActiveName(), move.scene);
  }
}

TEST_F(SceneFlowFixture, NewStackFromBattleThenBackReturnsHome) {
  engine.scenes().LoadScene("Battle");
  // Nothing was pushed on the way to Battle, so the Home entry comes from the call itself and not
  // from a scene visited before.
  Flow().GoStageSelectAsNewStack();
  ASSERT_GT(FramesUntilSceneChanges(), 0);
  EXPECT_EQ(ActiveName(), "StageSelect");
  EXPECT_EQ(BackStack(), Stack{"Home"});
  Flow().GoBack();
  ASSERT_GT(FramesUntilSceneChanges(), 0);
  EXPECT_EQ(ActiveName(), "Home");
}

TEST_F(SceneFlowFixture, LeavingCoversTheScreenAndSwitchesOnlyOnceCovered) {
  engine.scenes().LoadScene("Home");
  EXPECT_FALSE(CoverImage().enabled()) << "an open screen draws no cover";
  Flow().GoBattle();
  // Checked before any frame runs: the cover and its animation must start within the call, with
  // the range at 0.
  EXPECT_FALSE(Cover().IsCompleted());
  EXPECT_EQ(Cover().cutoutRange, 0.0f);
  EXPECT_TRUE(Animating());

  std::vector<float> ranges;
  int frames = FramesUntilSceneChanges(&ranges);
  // The load reached 0.9 on the first frame; the switch still waited for the 0.5 s cover.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
  ASSERT_GE(ranges.size(), 29u);
  EXPECT_EQ(ranges.back(), 1.0f);
  // Equal neighbours are allowed, because the range stays at 1 while the covered screen waits for
  // the switch.
  for (std::size_t i = 1; i < ranges.size(); ++i)
    EXPECT_GE(ranges[i], ranges[i - 1]) << "the cover only rises";
  // Index 14 holds the range after 15 frames, or 0.25 s, which is half of the fade. The tolerance
  // is a little more than one frame's step of 1/30.
  EXPECT_NEAR(ranges[14], 0.5f, 0.04f) << "linear over 0.5 s";
}

TEST_F(SceneFlowFixture, CoverDoneBeforeTheLoadWaitsForTheLoadToReach90Percent) {
  // The flow lives in the persistent scene here, so it survives the load that goes first.
  engine.scenes().LoadScene("Home");
  BuildFlow(engine.scenes().persistentScene());
  // Fetched from the persistent scene by hand, because Flow() would give the object of the same
  // name in the active scene.
  auto& flow =
      *engine.scenes().persistentScene().Get("Flow").GetComponent<SceneTransitionManager>();
  Fade& fade = *flow.fade;
  // Only the oldest load advances: a held load in front keeps ours at progress 0.
  auto first = engine.scenes().LoadSceneAsync("Formation");
  first->SetAllowSceneActivation(false);
  auto ours = engine.scenes().LoadSceneAsync("Battle");
  Task<void> closing = flow.CloseCommon(ours);

  // 60 frames are twice the length of the cover, so only the load can still hold the switch back.
  for (int i = 0; i < 60; ++i)
    engine.RunFrame();
  EXPECT_TRUE(fade.IsCompleted());
  EXPECT_EQ(ours->progress(), 0.0f);
  EXPECT_FALSE(ours->allowSceneActivation()) << "covered, but the load is not far enough";

  first->SetAllowSceneActivation(true);
  int frames = FramesUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "Formation");
  // Formation had those 60 frames to load and was waiting for permission alone, so it activates on
  // the very next frame.
  EXPECT_EQ(frames, 1);
  frames = FramesUntilSceneChanges();
  EXPECT_EQ(ActiveName(), "Battle");
  EXPECT_EQ(frames, 2) << "0.9 on the next frame, activation on the one after";
  EXPECT_TRUE(closing.IsCompleted());
  // Result() would rethrow an exception kept in the task, so this tells a clean end from a failed
  // one.
  EXPECT_NO_THROW(closing.Result());
}

TEST_F(SceneFlowFixture, OpenWithACompletedTaskUncoversOverHalfASecond) {
  engine.scenes().LoadScene("Home");
  // One frame runs first, so the frame number is 1 when Open is called.
  engine.RunFrame();
  int opened = 0;
  // A time that cannot occur, so the check at the end fails if the action is not run.
  double openedAt = -1.0;
  Task<void> open = Flow().Open(Task<void>::CompletedTask(), [&] {
    ++opened;
    openedAt = Time::Get().time();
  });
  double start = Time::Get().time();
  EXPECT_TRUE(open.IsCompleted()) << "Open ends with its task; the uncover goes on";
  // Both switches carry the same frame number: with the task already complete, the animation goes
  // on and off again without a frame in between.
  EXPECT_EQ(Anim().switches, (std::vector<std::string>{"on@1", "off@1"}));
  EXPECT_FALSE(Animating());
  EXPECT_EQ(Cover().cutoutRange, 1.0f);
  EXPECT_TRUE(CoverImage().enabled());

  // 15 of the 30 frames bring the uncover halfway. The 20 after that make 35, five more than it
  // needs, so the end state is settled when it is checked.
  for (int i = 0; i < 15; ++i)
    engine.RunFrame();
  EXPECT_NEAR(Cover().cutoutRange, 0.5f, 0.04f);
  EXPECT_EQ(CoverImage().fillAmount(), Cover().cutoutRange) << "the wipe follows the range";
  EXPECT_EQ(opened, 0);
  for (int i = 0; i < 20; ++i)
    engine.RunFrame();
  EXPECT_EQ(Cover().cutoutRange, 0.0f);
  EXPECT_FALSE(CoverImage().enabled());
  EXPECT_TRUE(Cover().IsCompleted());
  EXPECT_EQ(opened, 1);
  EXPECT_NEAR(openedAt - start, 0.5, 2.0 / 60.0);
}

TEST_F(SceneFlowFixture, OpenKeepsTheCoverUntilThePreparationEnds) {
  engine.scenes().LoadScene("Home");
  TaskCompletionSource<void> preparation;
  bool opened = false;
  Task<void> open = Flow().Open(preparation.Task(), [&] { opened = true; });
  // 60 frames are twice the length of an uncover, so one that started too early would be finished
  // by now and show up as a range of 0.
  for (int i = 0; i < 60; ++i)
    engine.RunFrame();
  EXPECT_FALSE(open.IsCompleted());
  EXPECT_EQ(Cover().cutoutRange, 1.0f);
  EXPECT_TRUE(Animating()) << "the loading animation loops meanwhile";

  preparation.SetResult();
  // No frame runs after SetResult, so Open has to continue inside that call and stop the animation
  // there.
  EXPECT_TRUE(open.IsCompleted());
  EXPECT_FALSE(Animating());
  for (int i = 0; i < 35; ++i)
    engine.RunFrame();
  EXPECT_TRUE(opened);
  EXPECT_EQ(Cover().cutoutRange, 0.0f);
}

TEST_F(SceneFlowFixture, AFailedPreparationLeavesTheCoverUpAndEndsOpenWithItsException) {
  engine.scenes().LoadScene("Home");
  TaskCompletionSource<void> preparation;
  bool opened = false;
  Task<void> open = Flow().Open(preparation.Task(), [&] { opened = true; });
  engine.RunFrame();
  preparation.SetException(std::make_exception_ptr(std::runtime_error("no fortress")));
  // These frames give a wrongly started uncover time to move the range or to run the action.
  for (int i = 0; i < 60; ++i)
    engine.RunFrame();
  ASSERT_TRUE(open.IsFaulted());
  try {
    // Result() rethrows the stored exception. The same type and text show that Open passes on the
    // original and does not wrap it.
    open.Result();
    FAIL() << "expected the preparation's exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "no fortress");
  }
  EXPECT_EQ(Cover().cutoutRange, 1.0f);
  EXPECT_TRUE(Animating());
  EXPECT_FALSE(opened);
}

TEST_F(SceneFlowFixture, StartingAFadeStopsTheRunningOneWithoutItsAction) {
  engine.scenes().LoadScene("Home");
  int covered = 0;
  int uncovered = 0;
  Cover().FadeIn(0.5, [&] { ++covered; });
  // 10 of 30 frames leave the cover about a third closed, so the range of 1 after FadeOut is a
  // jump and not a continuation.
  for (int i = 0; i < 10; ++i)
    engine.RunFrame();
  Cover().FadeOut(0.5, [&] { ++uncovered; });
  EXPECT_EQ(Cover().cutoutRange, 1.0f) << "an uncover starts fully covered";
  // Long enough for both fades to end, so a cover that was still running would have called its
  // action too.
  for (int i = 0; i < 60; ++i)
    engine.RunFrame();
  EXPECT_EQ(covered, 0);
  EXPECT_EQ(uncovered, 1);
  EXPECT_EQ(Cover().cutoutRange, 0.0f);
}

TEST_F(SceneFlowFixture, BadInputIsRefusedWithTheValue) {
  engine.scenes().LoadScene("Home");
  // Only std::invalid_argument is caught; any other exception leaves the lambda and fails the
  // test. The message is searched for the part, so its wording may change as long as it names the
  // bad value.
  auto expectMessage = [](auto action, const std::string& part) {
    try {
      action();
      ADD_FAILURE() << "expected std::invalid_argument naming " << part;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
  };
  // The name has to be checked before the current scene is pushed, otherwise a refused move would
  // leave a stray entry that GoBack returns to.
  expectMessage([&] { Flow().Close("Nowhere", false); }, "Nowhere");
  EXPECT_TRUE(BackStack().empty()) << "nothing pushed for a scene that cannot load";
  expectMessage([&] { Cover().FadeIn(-1.0); }, "-1");
  expectMessage([&] { Cover().FadeOut(std::nan("")); }, "nan");
  expectMessage([&] { Cover().SetRange(1.5f); }, "1.5");
  expectMessage([] { SceneStackManager::Instance().LoadSceneAsyncAsNewStack({}); }, "no scene");
}
