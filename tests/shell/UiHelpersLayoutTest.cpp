// The layout fitters and markers: FixedDirection, SafeAreaBounds, FitSpriteToText,
// DisplayEnvironment and DisplayOffScreen.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "UiHelpersTest.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "shell/DisplayEnvironment.h"
#include "shell/DisplayOffScreen.h"
#include "shell/FitSpriteToText.h"
#include "shell/FixedDirection.h"
#include "shell/SafeAreaBounds.h"

using namespace engine;

namespace {

using LayoutHelpers = UiHelpersFixture;

// Takes the sign of the x-scale combined over all the parents, not the object's own. A scale of
// exactly 0 would count as -1.
float WorldSignX(const GameObject& object) {
  return object.transform().lossyScale().x > 0.0f ? 1.0f : -1.0f;
}

}  // namespace

TEST_F(LayoutHelpers, FixedDirectionKeepsFacingTheWayItStartedWhateverTheParentDoes) {
  struct Case {
    const char* name;
    float childScaleX;
  };
  for (Case c : {Case{"facing right", 1.0f}, Case{"facing left", -2.0f}}) {
    SCOPED_TRACE(c.name);
    GameObject& parent = scene().CreateObject("Unit");
    GameObject& label = scene().CreateObject("Label", &parent);
    label.transform().SetLocalScale({c.childScaleX, 1.0f, 1.0f});
    label.AddComponent<FixedDirection>();
    Frames(1);
    // Read while the parent is still unscaled, so it is the sign of the label's own x-scale: 1 for
    // 1, -1 for -2.
    const float facing = WorldSignX(label);
    // The label has to cancel the parent's mirroring in its own scale. With a child scale of -2
    // under a parent at -3 the product would be +6, so the local x must become +2 to keep facing
    // left. The last two values check that it flips back again, so the sign cannot be decided once
    // and kept.
    for (float parentScaleX : {-1.0f, -3.0f, 1.0f, -1.0f}) {
      parent.transform().SetLocalScale({parentScaleX, 1.0f, 1.0f});
      Frames(1);
      EXPECT_EQ(WorldSignX(label), facing) << "parent x-scale " << parentScaleX;
      EXPECT_EQ(std::fabs(label.transform().localScale().x), std::fabs(c.childScaleX))
          << "only the sign changes";
    }
  }
}

TEST_F(LayoutHelpers, SafeAreaBoundsAnchorsTheElementAtTheSafeAreaCorners) {
  engine.screen().safeArea = Rect{64.0f, 36.0f, 1152.0f, 648.0f};
  GameObject& panel = Node("SafeArea", canvas, {300.0f, 200.0f}, {10.0f, 10.0f});
  auto& bounds = panel.AddComponent<SafeAreaBounds>();
  auto& rect = *panel.GetComponent<RectTransform>();
  // No frame has run yet: adding the component is enough to set the anchors. They are fractions of
  // the 1280 × 720 screen: 64 / 1280 and 36 / 720 give 0.05, (64 + 1152) / 1280 gives 0.95. The
  // zero size delta drops the node's 300 × 200, so the rectangle is exactly the area between the
  // anchors.
  EXPECT_EQ(rect.anchorMin(), (Vector2{0.05f, 0.05f}));
  EXPECT_EQ(rect.anchorMax(), (Vector2{0.95f, 0.95f}));
  EXPECT_EQ(rect.sizeDelta(), Vector2::Zero());
  EXPECT_EQ(bounds.lastOrientation(), DeviceOrientation::Landscape);

  // This area would put the upper anchor at 0.5, but the screen is still wider than tall and
  // Refresh only acts on a change of orientation.
  engine.screen().safeArea = Rect{0.0f, 0.0f, 640.0f, 360.0f};
  bounds.Refresh();
  EXPECT_EQ(rect.anchorMax(), (Vector2{0.95f, 0.95f})) << "same orientation: kept as it was";

  engine.screen().width = 720;
  engine.screen().height = 1280;
  // Now 128 / 1280 = 0.1 and (128 + 1024) / 1280 = 0.9 vertically, with the full width used.
  engine.screen().safeArea = Rect{0.0f, 128.0f, 720.0f, 1024.0f};
  bounds.Refresh();
  EXPECT_EQ(bounds.lastOrientation(), DeviceOrientation::Portrait);
  EXPECT_EQ(rect.anchorMin(), (Vector2{0.0f, 0.1f}));
  EXPECT_EQ(rect.anchorMax(), (Vector2{1.0f, 0.9f}));
}

TEST_F(LayoutHelpers, SafeAreaBoundsNeedsARectTransform) {
  GameObject& plain = scene().CreateObject("Plain");
  EXPECT_THROW(
      {
        try {
          // The inner handler checks that the message names the object, then rethrows so that the
          // outer macro can check the type.
          plain.AddComponent<SafeAreaBounds>();
        } catch (const std::logic_error& e) {
          EXPECT_NE(std::string(e.what()).find("\"Plain\""), std::string::npos) << e.what();
          throw;
        }
      },
      std::logic_error);
}

TEST_F(LayoutHelpers, FitSpriteToTextMakesTheSpriteAsTallAsTheTextPlusPadding) {
  // The x and y scales differ so that a fit using the wrong axis fails. The bubble lies outside
  // the canvas with a y-scale of its own, so heights can only be compared in world units; the
  // padding is added there unscaled.
  canvas.transform().SetLocalScale({0.01f, 0.02f, 1.0f});
  GameObject& label = Node("Words", canvas, {400.0f, 100.0f});
  auto& text = label.AddComponent<Text>();
  text.SetText("Attack the gate!\nNow!");
  GameObject& bubble = scene().CreateObject("Bubble");
  bubble.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
  auto sprite = std::make_shared<Sprite>(Sprite::Filled("bubble", 50, 40, 0xFFFFFFFFu));
  auto& renderer = bubble.AddComponent<SpriteRenderer>(sprite);
  const float width = renderer.bounds().width;
  auto& fit = bubble.AddComponent<FitSpriteToText>();
  fit.text = &text;
  fit.padding = 0.25f;
  Frames(1);
  EXPECT_NEAR(renderer.bounds().height, text.preferredHeight() * 0.02f + 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(renderer.bounds().width, width);
  EXPECT_GT(text.preferredHeight(), 0.0f);
}

TEST_F(LayoutHelpers, MarkersActWhenTheSceneStarts) {
  GameObject& editorOnly = scene().CreateObject("GuideLines");
  editorOnly.AddComponent<DisplayEnvironment>();
  GameObject& hidden = scene().CreateObject("Template");
  hidden.transform().SetLocalPosition({3.0f, -20.0f, 0.0f});
  hidden.AddComponent<DisplayOffScreen>();
  Frames(1);
  EXPECT_EQ(scene().Find("GuideLines"), nullptr);
  // The marker lifts the object by 5000: -20 + 5000 = 4980. A second lift would show as 9980 after
  // the next frame.
  EXPECT_EQ(hidden.transform().position(), (Vector3{3.0f, 4980.0f, 0.0f}));
  Frames(1);
  EXPECT_EQ(hidden.transform().position().y, 4980.0f) << "moved once";
}
