/*
 * Steps a headless engine by hand and checks on which frame time-driven streams emit, complete,
 * stop or refuse to start. Callbacks note values or the engine's frame count, so expectations are
 * exact frames and counts, independent of the speed of the machine. The engine needs its
 * FrameEvents system before a subscription is made. Building a timer needs no engine, which lets a
 * table of streams exist before the engines that drive them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FrameEvents.h"
#include "platform/core/Reactive.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

struct FrameFixture : ::testing::Test {
  // Declared before engine because engine's initializer uses it; members are built in declaration
  // order.
  HeadlessPlatform platform;
  Engine engine{platform};
  FrameFixture() { engine.AddSystem<FrameEvents>(); }
  std::int64_t frame() const { return const_cast<Engine&>(engine).time().frameCount(); }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(FrameFixture, FrameStreamsEmitEveryFrameAndTick) {
  int frames = 0;
  int ticks = 0;
  Disposable perFrame = EveryUpdate().Subscribe([&](std::int64_t) { ++frames; });
  Disposable perTick = EveryFixedUpdate().Subscribe([&](std::int64_t) { ++ticks; });
  // Sixty frames of 1/60 s add up to one second, which holds 50 physics ticks of 0.02 s.
  RunFrames(60);
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(ticks, 50);
}

TEST(FrameStreams, TimersAndIntervalsFireOnTheFrameTheirTimeIsReached) {
  struct Case {
    const char* name;
    Observable<std::int64_t> stream;
    double frameSeconds;
    int frames;
    std::vector<std::string> expected;  // "value@frame", "end@frame"
  };
  // The expected frame is the due time divided by the frame length: 0.5 s at 1/60 s per frame is
  // frame 30. With 0.25 s frames, frame 1 has passed 0.1 and 0.2 and emits two values; frame 2
  // reaches 0.5 and emits the three due at 0.3, 0.4 and 0.5.
  const std::vector<Case> cases = {
      {"Timer", Timer(0.5), 1.0 / 60, 60, {"0@30", "end@30"}},
      {"Interval", Interval(0.25), 1.0 / 60, 50, {"0@15", "1@30", "2@45"}},
      {"Interval catching up within a long frame",
       Interval(0.1),
       0.25,
       2,
       {"0@1", "1@1", "2@2", "3@2", "4@2"}},
      {"Timer(0) fires in the next frame update", Timer(0.0), 1.0 / 60, 3, {"0@1", "end@1"}},
  };
  for (const Case& c : cases) {
    // A new engine for each case restarts the frame count at 0, which the expected "@" numbers
    // rely on.
    HeadlessPlatform p(c.frameSeconds);
    Engine e(p);
    e.AddSystem<FrameEvents>();
    std::vector<std::string> log;
    auto at = [&] { return "@" + std::to_string(e.time().frameCount()); };
    Disposable sub =
        c.stream.Subscribe([&](std::int64_t v) { log.push_back(std::to_string(v) + at()); },
                           [&] { log.push_back("end" + at()); });
    for (int i = 0; i < c.frames; ++i)
      e.RunFrame();
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST_F(FrameFixture, TimersFollowTheChosenClock) {
  // Each 1/60 s frame now adds 1/120 s of game time, so one second takes 120 frames on the game
  // clock and still 60 on the unscaled one.
  engine.time().SetTimeScale(0.5);
  std::int64_t gameFired = 0;
  std::int64_t realFired = 0;
  Disposable game = Timer(1.0).Subscribe([&](std::int64_t) { gameFired = frame(); });
  Disposable real =
      Timer(1.0, TimerClock::Unscaled).Subscribe([&](std::int64_t) { realFired = frame(); });
  RunFrames(120);
  EXPECT_EQ(realFired, 60);
  EXPECT_EQ(gameFired, 120);
}

TEST_F(FrameFixture, IntervalStopsWhenDisposedFromItsOwnCallback) {
  std::vector<std::int64_t> seen;
  // Declared empty first so the callback can capture it by reference and dispose it once the
  // subscription has been assigned.
  Disposable sub;
  sub = Interval(0.1).Subscribe([&](std::int64_t v) {
    seen.push_back(v);
    if (v == 2)
      sub.Dispose();
  });
  RunFrames(60);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(FrameFixture, SubscriptionEndsWithTheObjectItWasAddedTo) {
  ReactiveProperty<bool> battleEnd(false);
  GameObject& unit = engine.scenes().activeScene().CreateObject("Unit");
  int calls = 0;
  battleEnd.Subscribe([&](bool) { ++calls; }).AddTo(unit);
  EveryUpdate().Subscribe([&](std::int64_t) { ++calls; }).AddTo(unit);
  EXPECT_EQ(calls, 1);

  engine.scenes().activeScene().Destroy(unit);
  battleEnd.SetValue(true);
  EXPECT_EQ(calls, 2) << "still subscribed until the end of the frame";
  engine.RunFrame();
  // The frame that destroys the unit may still add a call from EveryUpdate, so the count is read
  // here instead of assumed.
  const int atDestruction = calls;
  battleEnd.SetValue(false);
  RunFrames(3);
  EXPECT_EQ(calls, atDestruction);
}

TEST(FrameStreams, MissingSystemAndBadPeriodAreReported) {
  HeadlessPlatform platform;
  Engine engine(platform);
  EXPECT_THROW((void)EveryUpdate().Subscribe([](std::int64_t) {}), std::logic_error);
  EXPECT_THROW((void)Timer(1.0).Subscribe([](std::int64_t) {}), std::logic_error);
  // The period is checked when the stream is built, so no Subscribe is needed to get the
  // exception.
  try {
    (void)Interval(0.0);
    ADD_FAILURE() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("0"), std::string::npos) << e.what();
  }
}
