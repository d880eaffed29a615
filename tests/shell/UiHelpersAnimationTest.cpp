// The picture loop (SpriteAnimation) and the press animation (BtnPressedAnim).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiHelpersTest.h"
#include "platform/core/Ease.h"
#include "shell/BtnPressedAnim.h"
#include "shell/SpriteAnimation.h"

using namespace engine;

namespace {

// Frames of 1/8 s add up exactly.
struct AnimationHelpers : UiHelpersFixture {
  // Steps SpriteAnimation and BtnPressedAnim through frames of fixed length and compares the
  // picture or scale with values worked out from the elapsed time. Animated objects get their
  // fields inside the Instantiate callback, because the component reads them when it awakes, right
  // after. Tests then advance with Frames, whose count adds up over a test.
  AnimationHelpers() : UiHelpersFixture(0.125) {}

  // Each picture is its own object, so tests recognise a frame by pointer, not by its pixels.
  std::vector<std::shared_ptr<Sprite>> Pictures(int count) {
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 0; i < count; ++i)
      out.push_back(std::make_shared<Sprite>(Sprite::Filled("f" + std::to_string(i), 2, 2, 0u)));
    return out;
  }

  SpriteAnimation& Loading(std::vector<std::shared_ptr<Sprite>> frames, bool playOnAwake = true) {
    GameObject& object = scene().Instantiate(
        [&](GameObject& o) {
          o.AddComponent<RectTransform>();
          o.AddComponent<Image>();
          auto& anim = o.AddComponent<SpriteAnimation>();
          anim.sprites = frames;
          anim.playOnAwake = playOnAwake;
        },
        "ImgLoading", &canvas);
    return *object.GetComponent<SpriteAnimation>();
  }

  float ScaleX(const GameObject& object) { return object.transform().localScale().x; }
};

}  // namespace

TEST_F(AnimationHelpers, SpriteAnimationShowsEachFrameForItsShareOfTheLoop) {
  auto frames = Pictures(4);
  SpriteAnimation& anim = Loading(frames);
  Image& image = *anim.GetComponent<Image>();
  // Four pictures share a loop of 1 s.
  EXPECT_FLOAT_EQ(anim.timePerSprite, 0.25f);
  // Frames run after n × 0.125 s; the loop restarts at 0 on reaching 1 s.
  const std::vector<std::pair<int, int>> shownAfter = {{1, 0}, {2, 1}, {3, 1}, {4, 2},
                                                       {7, 3}, {8, 0}, {9, 0}, {10, 1}};
  // The table holds total frame counts, so only the difference is run each time. A picture appears
  // exactly on its boundary: frame 2 is at 0.25 s and shows picture 1, while frame 7 is at 0.875
  // s, 3.5 shares in, and shows picture 3.
  int ran = 0;
  for (auto [frame, index] : shownAfter) {
    Frames(frame - ran);
    ran = frame;
    EXPECT_EQ(image.sprite(), frames[index]) << "after frame " << frame;
  }
  anim.active = false;
  // Still running, the loop would be at 0.625 s by now and show picture 2.
  Frames(3);
  EXPECT_EQ(image.sprite(), frames[1]) << "stopped";
}

TEST_F(AnimationHelpers, SpriteAnimationWaitsWhenNotPlayingOnAwake) {
  SpriteAnimation& anim = Loading(Pictures(2), false);
  Frames(3);
  EXPECT_FALSE(anim.active);
  EXPECT_EQ(anim.GetComponent<Image>()->sprite(), nullptr);
  anim.active = true;
  // 0.625 s falls in the second half of the loop. Had the three waiting frames counted, the loop
  // would have restarted and shown picture 0.
  Frames(5);
  EXPECT_EQ(anim.GetComponent<Image>()->sprite(), anim.sprites[1]);
}

TEST_F(AnimationHelpers, SpriteAnimationRejectsALoopWithoutTime) {
  try {
    scene().Instantiate(
        [&](GameObject& o) {
          o.AddComponent<Image>();
          auto& anim = o.AddComponent<SpriteAnimation>();
          anim.sprites = Pictures(3);
          anim.totalTime = -0.5f;
        },
        "ImgBad", &canvas);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    // The message must carry the rejected time.
    EXPECT_NE(std::string(e.what()).find("-0.5"), std::string::npos) << e.what();
  }
}

TEST_F(AnimationHelpers, BtnPressedAnimSqueezesOnPressAndSpringsBackOnRelease) {
  GameObject& button = Node("BtnStart", canvas, {200.0f, 80.0f});
  // Starts at 2 rather than 1 to show that the squeeze is relative to the button's own scale.
  button.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  button.AddComponent<BtnPressedAnim>();
  const Vector2 centre{640.0f, 360.0f};
  platform.PointerDown(1, centre);
  platform.PointerUp(4, centre);

  Frames(1);  // 0.125 s of the 0.2 s squeeze
  // 0.125 / 0.2 = 0.625 of the way through a drop of 0.2.
  EXPECT_NEAR(ScaleX(button), 2.0f - 0.2f * Evaluate(Ease::OutQuad, 0.625f), 1e-5f);
  Frames(2);
  EXPECT_FLOAT_EQ(ScaleX(button), 1.8f) << "0.9 of the scale it had";
  // The first step is frame 4, the release frame itself, which already counts 0.125 s of the 0.6 s
  // spring. The fourth is at 0.5 s, and the frame after the loop passes 0.6 s and lands on the
  // full scale.
  for (int step = 1; step <= 4; ++step) {
    Frames(1);
    float t = 0.125f * static_cast<float>(step) / 0.6f;
    EXPECT_NEAR(ScaleX(button), 1.8f + 0.2f * Evaluate(Ease::OutElastic, t), 1e-5f)
        << step << " frames after the release";
  }
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleX(button), 2.0f);
  EXPECT_FLOAT_EQ(button.transform().localScale().y, 2.0f);
}
