/*
 * Drives an Engine with scripted input from HeadlessPlatform and checks what a component sees
 * during Update. Events are scheduled by frame number before Run, InputProbe stores one snapshot
 * per frame, and the tests compare the snapshots afterwards. Scripted frames count from 1, so
 * frames[i] belongs to frame i + 1.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// Records what the input looked like during each frame's Update.
struct InputProbe : Component {
  struct Seen {
    bool down, held, up;
    int touches;
    float pinch;
    bool escapeDown, escapeHeld;
  };
  std::vector<Seen> frames;
  void Update() override {
    Input& in = Input::Get();
    frames.push_back({in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0),
                      in.touchCount(), in.PinchDelta(), in.GetKeyDown(KeyCode::Escape),
                      in.GetKey(KeyCode::Escape)});
  }
};

}  // namespace

TEST(Input, PointerAndKeyEdgesLastOneFrameWhileHoldLasts) {
  HeadlessPlatform platform;
  Engine engine(platform);
  auto& probe = engine.scenes().activeScene().CreateObject("Probe").AddComponent<InputProbe>();
  platform.PointerDown(2, {100, 100});
  platform.PointerMove(3, {120, 100});
  platform.PointerUp(5, {130, 100});
  platform.Key(2, KeyCode::Escape, true);
  platform.Key(4, KeyCode::Escape, false);
  engine.Run(6);

  // A fatal check, because the loop below indexes six snapshots.
  ASSERT_EQ(probe.frames.size(), 6u);
  struct Expect {
    bool down, held, up, escDown, escHeld;
    int touches;
  };
  // The pointer is pressed in frame 2 and released in frame 5. Down is true in frame 2 alone, held
  // in frames 2 to 4, and up in frame 5, where the ending touch still counts. Escape is held in
  // frames 2 and 3, as its release in frame 4 ends the hold at once.
  const Expect expected[] = {
      {false, false, false, false, false, 0}, {true, true, false, true, true, 1},
      {false, true, false, false, true, 1},   {false, true, false, false, false, 1},
      {false, false, true, false, false, 1},  {false, false, false, false, false, 0},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(probe.frames[i].down, expected[i].down);
    EXPECT_EQ(probe.frames[i].held, expected[i].held);
    EXPECT_EQ(probe.frames[i].up, expected[i].up);
    EXPECT_EQ(probe.frames[i].escapeDown, expected[i].escDown);
    EXPECT_EQ(probe.frames[i].escapeHeld, expected[i].escHeld);
    EXPECT_EQ(probe.frames[i].touches, expected[i].touches);
  }
  // The last position stays readable after the release.
  EXPECT_EQ(engine.input().mousePosition(), Vector2(130, 100));
}

TEST(Input, TwoFingerPinchReportsTheChangeOfDistancePerFrame) {
  HeadlessPlatform platform;
  Engine engine(platform);
  auto& probe = engine.scenes().activeScene().CreateObject("Probe").AddComponent<InputProbe>();
  platform.At(1, [](Input& in) {
    in.FeedTouch(0, TouchPhase::Began, {100, 100});
    in.FeedTouch(1, TouchPhase::Began, {200, 100});
  });
  platform.At(2, [](Input& in) {
    in.FeedTouch(0, TouchPhase::Moved, {90, 100});
    in.FeedTouch(1, TouchPhase::Moved, {230, 100});
  });
  platform.At(4, [](Input& in) { in.FeedTouch(1, TouchPhase::Ended, {230, 100}); });
  engine.Run(5);
  EXPECT_FLOAT_EQ(probe.frames[0].pinch, 0.0f) << "a pinch starts from the fingers' own distance";
  // The distance grows from 200 - 100 = 100 to 230 - 90 = 140, a change of 40.
  EXPECT_FLOAT_EQ(probe.frames[1].pinch, 40.0f);
  EXPECT_FLOAT_EQ(probe.frames[2].pinch, 0.0f) << "still fingers do not pinch";
  // The finger lifted in frame 4 is gone by frame 5, which leaves one touch and no distance to
  // compare.
  EXPECT_EQ(probe.frames[4].touches, 1);
  EXPECT_FLOAT_EQ(probe.frames[4].pinch, 0.0f);
}
