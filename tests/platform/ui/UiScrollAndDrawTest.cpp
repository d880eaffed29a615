// The scroll view's motion, and the draw list the renderer gets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

class UiScroll : public ::testing::Test {
 protected:
  // A 400x400 vertical scroll view centred on an unscaled canvas, its 400x1200 content
  // anchored at the top.
  UiScroll() : engine(platform), ui(engine.AddSystem<UiSystem>(engine)), driver(platform, engine) {
    GameObject& canvas = CreateCanvas(engine.scenes().activeScene(), "Canvas", false).gameObject();
    auto& view = CreateUiNode(canvas, "View", 400, 400);
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<RectMask2D>();
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    // Movement is limited to the vertical axis, so the tests need to follow y alone.
    scroll->horizontal = false;
    content = &CreateUiNode(view.gameObject(), "Content", 400, 1200);
    // Anchor and pivot are both at the top centre, so y is 0 at the start of the list and grows as
    // the content moves up, to 1200 - 400 = 800 at the end.
    content->SetAnchorsPoint({0.5f, 1.0f}, {400, 1200});
    scroll->content = content;
  }
  float y() const { return content->anchoredPosition().y; }

  HeadlessPlatform platform;
  Engine engine;
  UiSystem& ui;
  UiDriver driver;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(UiScroll, AFlingDeceleratesByTheRatePerSecondAndStopsAtTheClampedEnd) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // Dragging upwards moves the content up, and letting go while moving leaves the velocity that
  // the rest of the test follows.
  driver.Drag("Canvas/View", {0, 300}, 5);
  float v0 = scroll->velocity().y;
  ASSERT_GT(v0, 500.0f);
  driver.Wait(1);
  float v1 = scroll->velocity().y;
  // The rate 0.135 is what remains after a full second. One frame of 1/60 s keeps 0.135^(1/60),
  // about 0.967 of the speed.
  EXPECT_NEAR(v1 / v0, std::pow(0.135f, 1.0f / 60.0f), 1e-4f);

  float previous = y();
  // The start value is huge so that the first step passes the comparison whatever its size.
  float previousStep = 1e9f;
  for (int frame = 0; frame < 30; ++frame) {
    driver.Wait(1);
    float step = y() - previous;
    EXPECT_LE(step, previousStep + 1e-3f);  // slower every frame
    previous = y();
    previousStep = step;
  }
  // Another 300 frames, five seconds, give the fling time to reach the end, where clamping must
  // also clear the velocity.
  driver.Wait(300);
  EXPECT_FLOAT_EQ(y(), 800.0f);  // content 1200 tall in a 400 view
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

  // The normalized position runs opposite to y: 1 is the top of the list and 0 the bottom.
  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  scroll->scrollSensitivity = 100;
  platform.At(platform.framesPolled() + 1, [](Input& in) {
    in.FeedPointerMove({640, 360});
    // At a sensitivity of 100 this asks for 2000 units, far past the end, so the result of 800
    // also shows that wheel movement is clamped.
    in.FeedScroll(-20);  // towards the user: further down the list
  });
  driver.Wait(1);
  EXPECT_FLOAT_EQ(y(), 800.0f);
}

TEST_F(UiScroll, ElasticEdgesGiveLessThanThePullAndSpringBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  // The press falls on the next frame and the six moves on the frames after it, seven in all,
  // which is what the wait below runs.
  platform.PointerDown(platform.framesPolled() + 1, {640, 360});
  for (int i = 1; i <= 6; ++i)
    platform.PointerMove(platform.framesPolled() + 1 + i, {640, 360.0f - 20 * i});
  driver.Wait(7);
  // The content was already at its top, so the downward pull takes y below zero. It must move, but
  // by less than the pointer did.
  float pulled = y();
  EXPECT_LT(pulled, -10.0f);
  EXPECT_GT(pulled, -100.0f);  // the pointer went 100 past the first drag step
  // Released where the last move ended, 120 pixels below the press, so the release adds no further
  // pull.
  platform.PointerUp(platform.framesPolled() + 1, {640, 240});
  driver.Wait(60);
  EXPECT_NEAR(y(), 0.0f, 0.5f);
}

TEST(UiDrawList, CanvasesInSortingOrderTreeOrderWithinAndClipsAroundMaskedChildren) {
  HeadlessPlatform platform;
  Engine engine(platform);
  auto& ui = engine.AddSystem<UiSystem>(engine);
  Scene& scene = engine.scenes().activeScene();
  Canvas& front = CreateCanvas(scene, "Front", false);
  // Front is created first but sorted last, so the expected list can't come out right by creation
  // order.
  front.SetSortingOrder(1);
  Canvas& back = CreateCanvas(scene, "Back", false);

  auto& label =
      CreateUiNode(front.gameObject(), "Label", 200, 50).gameObject().AddComponent<Text>();
  label.SetText("Hi");
  auto& faded = CreateUiNode(front.gameObject(), "Faded", 10, 10);
  // The group's alpha multiplies the image's own alpha of 1, so the bar's quad ends up at 0.5.
  faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& bar = faded.gameObject().AddComponent<Image>();
  bar.type = Image::Type::Filled;
  bar.SetFillAmount(0.25f);

  auto& view = CreateUiNode(back.gameObject(), "View", 100, 100);
  view.gameObject().AddComponent<Image>();
  // Hiding the mask graphic drops View's own quad, while its rectangle still clips the children.
  view.gameObject().AddComponent<Mask>().showMaskGraphic = false;
  auto& inside = CreateUiNode(view.gameObject(), "Inside", 50, 50);
  inside.gameObject().AddComponent<Image>().SetColor({1, 0, 0, 1});
  auto& outside = CreateUiNode(view.gameObject(), "Outside", 50, 50);
  // At 500 units to the side the node lies wholly outside the 100-unit mask, so it must add no
  // quad to the list.
  outside.SetAnchoredPosition({500, 0});
  outside.gameObject().AddComponent<Image>();
  engine.RunFrame();

  using Kind = UiDrawCommand::Kind;
  const UiDrawList& list = ui.drawList();
  std::vector<Kind> kinds;
  for (const auto& c : list)
    kinds.push_back(c.kind);
  EXPECT_EQ(kinds,
            (std::vector<Kind>{Kind::PushClip, Kind::Quad, Kind::PopClip, Kind::Text, Kind::Quad}));
  // View is 100 units square round the screen centre (640, 360), so its clip starts at (590, 310).
  // The smaller quad inside it starts at (615, 335).
  EXPECT_EQ(list[0].clip, (Rect{590, 310, 100, 100}));
  EXPECT_EQ(list[1].quad.rect, (Rect{615, 335, 50, 50}));
  EXPECT_EQ(list[1].quad.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(list[3].text.text, "Hi");
  EXPECT_EQ(list[3].text.rect, (Rect{540, 335, 200, 50}));
  EXPECT_EQ(list[4].quad.fill, FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(list[4].quad.fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(list[4].quad.color.a, 0.5f);

  front.gameObject().SetActive(false);
  engine.RunFrame();
  // Without the front canvas, its text and bar are gone and just the clip pair and the quad
  // between them remain.
  EXPECT_EQ(ui.drawList().size(), 3u);
}

}  // namespace
