/*
 * Runs tweens on a headless engine whose frames last 0.1 s each, so a number of frames stands for
 * an exact time. The Do... functions start tweens, TweenManager advances them as frames run, and
 * the returned handles pause, restart or kill them. The checks compare positions, scales and
 * callback values with figures worked out by hand, and follow tweens through delays, loops, time
 * scale and the destruction of their objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Tween.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// The members build on each other in declaration order: the engine needs the platform, the manager
// and the box need the engine, and t belongs to the box. Don't reorder them.
struct TweenFixture : ::testing::Test {
  HeadlessPlatform platform{0.1};
  Engine engine{platform};
  TweenManager& tweens = engine.AddSystem<TweenManager>();
  GameObject& box = engine.scenes().activeScene().CreateObject("Box");
  Transform& t = box.transform();

  // Advances time by n tenths of a second; Frames(10) covers a one-second tween.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(TweenFixture, EachKindReachesExactlyItsEndOnTheCompletingFrame) {
  GameObject& holder = engine.scenes().activeScene().CreateObject("Holder");
  // With the parent at (100, 50), the world target x of 103.3 means a local x of 3.3, so a world
  // move that ignored the parent would miss.
  holder.transform().SetLocalPosition({100.0f, 50.0f, 0.0f});
  box.SetParent(&holder, false);
  float value = 0.0f;
  // start is a function so that each tween begins only when its turn comes, after the former case
  // has finished. read fetches the value that the tween changes.
  struct Case {
    std::string kind;
    std::function<TweenHandle()> start;
    std::function<float()> read;
    float end;
  };
  const std::vector<Case> cases = {
      {"DoMove (world)",
       [&] {
         return DoMove(t, {103.3f, 50.0f, 0.0f}, 1.0f);
       },
       [&] { return t.position().x; }, 103.3f},
      {"DoLocalMoveY", [&] { return DoLocalMoveY(t, 0.7f, 1.0f); },
       [&] { return t.localPosition().y; }, 0.7f},
      {"DoScale", [&] { return DoScale(t, 2.2f, 1.0f); }, [&] { return t.localScale().y; }, 2.2f},
      {"DoLocalRotateZ", [&] { return DoLocalRotateZ(t, -33.3f, 1.0f); },
       [&] { return t.localRotationZ(); }, -33.3f},
      {"DoFloat", [&] { return DoFloat(0.1f, 0.3f, 1.0f, [&](float v) { value = v; }); },
       [&] { return value; }, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int completions = 0;
    TweenHandle tween = c.start().OnComplete([&] { ++completions; });
    // Nine frames reach 0.9 s, so the tween is still short of its end; the tenth completes it.
    Frames(9);
    EXPECT_NE(c.read(), c.end);
    EXPECT_TRUE(tween.IsPlaying());
    Frames(1);
    // Compared with EXPECT_EQ on purpose: the last frame must give the end value itself, with no
    // rounding left over from interpolation.
    EXPECT_EQ(c.read(), c.end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Frames(3);
    EXPECT_EQ(completions, 1) << "OnComplete runs once";
  }
  // The world move left the box level with its parent at y 50, and the DoLocalMoveY case then
  // added 0.7.
  EXPECT_FLOAT_EQ(t.position().y, 50.7f) << "the world move went through the parent";
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndSetEaseChangesIt) {
  float quad = 0.0f;
  float linear = 0.0f;
  DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { quad = v; });
  DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { linear = v; }).SetEase(Ease::Linear);
  Frames(5);
  // Halfway through, OutQuad gives 1 - (1 - 0.5)² = 0.75, where linear gives 0.5.
  EXPECT_NEAR(quad, 0.75f, 1e-5f);
  EXPECT_NEAR(linear, 0.5f, 1e-5f);
}

TEST_F(TweenFixture, StartValueIsCapturedWhenTheDelayEnds) {
  DoMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(3);
  EXPECT_EQ(t.position().x, 0.0f) << "nothing moves during the delay";
  // Moves the box while the tween still waits. If the start had been read at creation it would be
  // 0, not 4.
  t.SetPosition({4.0f, 1.0f, 0.0f});
  Frames(7);  // 0.5 s delay + 0.5 s of the tween
  // Ten frames make 1.0 s, half of it delay, so the move is half done: 4 + (10 - 4) * 0.5 = 7.
  EXPECT_NEAR(t.position().x, 7.0f, 1e-4f);
  EXPECT_EQ(t.position().y, 1.0f);
  Frames(5);
  EXPECT_EQ(t.position().x, 10.0f);
}

TEST_F(TweenFixture, FromRunsFromTheGivenValueBackToTheCurrentOne) {
  t.SetLocalPosition({0.0f, 20.0f, 0.0f});
  // From swaps the ends: the tween starts at -465 and returns to the current 20. After one frame
  // it is at -465 + 485 * 0.1 = -416.5.
  DoLocalMoveY(t, -465.0f, 1.0f).From().SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(t.localPosition().y, -416.5f, 1e-3f);
  Frames(9);
  EXPECT_EQ(t.localPosition().y, 20.0f);
}

// With 0 to 10 in one second, 1.3 s lies in the second pass: Yoyo runs backwards and gives 7,
// Restart starts over and gives 3. Two Yoyo passes end back at 0, three at 10. The endless tween
// matches three passes at these times because 3.0 and 5.0 s both end a forward pass.
TEST_F(TweenFixture, LoopsAtKnownTimes) {
  struct Case {
    int loops;
    LoopType type;
    std::vector<float> expected;  // after 0.5, 1.3, 2.2, 3.0 and 5.0 s
  };
  const Case cases[] = {
      {3, LoopType::Yoyo, {5.0f, 7.0f, 2.0f, 10.0f, 10.0f}},
      {2, LoopType::Yoyo, {5.0f, 7.0f, 0.0f, 0.0f, 0.0f}},
      {3, LoopType::Restart, {5.0f, 3.0f, 2.0f, 10.0f, 10.0f}},
      {-1, LoopType::Yoyo, {5.0f, 7.0f, 2.0f, 10.0f, 10.0f}},
  };
  const int framesAt[] = {5, 13, 22, 30, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loops << " loops, yoyo " << (c.type == LoopType::Yoyo));
    // Each case gets its own engine, and only this one runs frames, so value can change only if
    // DoFloat reaches the manager just added to it.
    HeadlessPlatform p(0.1);
    Engine e(p);
    e.AddSystem<TweenManager>();
    float value = -1.0f;
    DoFloat(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type);
    // Kept across the samples, so each one runs only the frames still missing since the last.
    int frame = 0;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      while (frame < framesAt[i]) {
        e.RunFrame();
        ++frame;
      }
      EXPECT_NEAR(value, c.expected[i], 1e-4f) << "at " << framesAt[i] / 10.0 << " s";
    }
  }
}

TEST_F(TweenFixture, KillStopsChangesAndKillCompleteJumpsToTheEnd) {
  int completions = 0;
  TweenHandle plain = DoLocalMoveX(t, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  Frames(3);
  float stoppedAt = t.localPosition().x;
  plain.Kill();
  Frames(10);
  EXPECT_EQ(t.localPosition().x, stoppedAt);
  EXPECT_EQ(completions, 0) << "a plain kill does not complete";
  EXPECT_FALSE(plain.IsActive());

  TweenHandle forever =
      DoScale(t, 3.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Frames(4);
  // An endless tween has no last pass, so completing it goes to the target scale of 3. OnComplete
  // runs here, although it would never run by itself.
  forever.Kill(true);
  EXPECT_EQ(t.localScale(), (Vector3{3.0f, 3.0f, 3.0f}));
  EXPECT_EQ(completions, 1);
  forever.Kill(true);
  EXPECT_EQ(completions, 1) << "a dead tween completes only once";

  TweenHandle waiting = DoLocalRotateZ(t, 90.0f, 1.0f).SetDelay(5.0f);
  waiting.Kill(true);
  EXPECT_EQ(t.localRotationZ(), 90.0f) << "a tween still in its delay completes too";
}

TEST_F(TweenFixture, KillTweensOfStopsOnlyThatTransformsTweens) {
  GameObject& other = engine.scenes().activeScene().CreateObject("Other");
  TweenHandle move = DoLocalMoveX(t, 10.0f, 1.0f);
  TweenHandle scale = DoScale(t, 2.0f, 1.0f);
  TweenHandle keeps = DoLocalMoveX(other.transform(), 10.0f, 1.0f);
  Frames(2);
  // The move and the scale both act on t, hence 2. The tween on the other transform goes on and
  // ends after 2 + 8 frames.
  EXPECT_EQ(KillTweensOf(t), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_TRUE(keeps.IsActive());
  Frames(8);
  EXPECT_EQ(other.transform().localPosition().x, 10.0f);
}

TEST_F(TweenFixture, DestroyingTheObjectKillsItsTweensWithoutTouchingIt) {
  int completions = 0;
  TweenHandle onBox = DoLocalMoveX(t, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  float value = 0.0f;
  GameObject& owner = engine.scenes().activeScene().CreateObject("Owner");
  // A DoFloat tween acts on no object, so SetLink ties its life to owner.
  TweenHandle linked = DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLink(owner);
  Frames(2);
  engine.scenes().activeScene().Destroy(box);
  engine.scenes().activeScene().Destroy(owner);
  Frames(1);  // objects freed at the end of this frame
  float valueAtDestroy = value;
  Frames(10);
  EXPECT_FALSE(onBox.IsActive());
  EXPECT_FALSE(linked.IsActive());
  // The box is gone by now, so a completing kill through an old handle must neither write to its
  // transform nor call OnComplete.
  onBox.Kill(true);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(value, valueAtDestroy);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, PausePlayAndRestart) {
  TweenHandle tween = DoLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.2f);
  Frames(4);
  // 0.4 s less the 0.2 s delay leaves 0.2 s of movement, which is 2 of 10.
  EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_TRUE(tween.IsActive());
  Frames(5);
  EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
  tween.Play();
  // The paused frames don't count: movement goes on from 0.2 s to 0.4 s, hence 4.
  Frames(2);
  EXPECT_NEAR(t.localPosition().x, 4.0f, 1e-4f);
  tween.Restart();
  EXPECT_EQ(t.localPosition().x, 0.0f) << "restart rewinds to the start value";
  Frames(2);
  EXPECT_EQ(t.localPosition().x, 0.0f) << "and serves the delay again";
  Frames(10);
  EXPECT_EQ(t.localPosition().x, 10.0f);
}

TEST_F(TweenFixture, TimeScaleStopsScaledTweensOnly) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
  DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetIgnoreTimeScale();
  // Set after both tweens were started, so the scale has to be applied as they run.
  engine.time().SetTimeScale(0.0);
  Frames(10);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenFixture, ATweenStartedInOnCompleteRunsFromTheNextFrame) {
  std::vector<float> steps;
  DoFloat(0.0f, 1.0f, 0.2f, [&](float v) { steps.push_back(v); }).OnComplete([&] {
    DoFloat(5.0f, 6.0f, 0.1f, [&](float v) { steps.push_back(v); });
  });
  Frames(4);
  // The first tween gives two steps in its 0.2 s and the second gives one, straight at its end.
  // The start value 5 is not reported as a step of its own.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1], 1.0f);
  EXPECT_EQ(steps[2], 6.0f);
}

// Uses plain TEST because the fixture would add the manager whose absence is checked here.
TEST(TweenShortcuts, NeedTheTweenManager) {
  HeadlessPlatform platform;
  Engine engine(platform);
  GameObject& go = engine.scenes().activeScene().CreateObject("Lonely");
  EXPECT_THROW(DoMove(go.transform(), {1.0f, 0.0f, 0.0f}, 1.0f), std::logic_error);
}
