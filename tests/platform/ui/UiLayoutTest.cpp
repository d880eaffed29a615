// Rect math (anchors, pivot, canvas scaling) and the layout groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

// Compares with a tolerance because scaled and centred rects come out of float arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Shared setup for the layout tests: a headless engine with the UI system and one canvas. A test
// builds nodes, calls Layout and then reads rects. Members are initialised in the order of their
// declaration, so platform must stay before engine, and engine before ui.
class UiLayout : public ::testing::Test {
 protected:
  UiLayout() : engine(platform), ui(engine.AddSystem<UiSystem>(engine)) {
    canvas = &CreateCanvas(engine.scenes().activeScene(), "Canvas", false).gameObject();
  }
  // A 400x300 group node centred on the canvas with `count` children.
  template <class Group>
  Group& GroupWith(const std::vector<Vector2>& childSizes) {
    auto& node = CreateUiNode(*canvas, "Group", 400, 300);
    auto& group = node.gameObject().AddComponent<Group>();
    for (std::size_t i = 0; i < childSizes.size(); ++i) {
      auto& child = CreateUiNode(node.gameObject(), "C" + std::to_string(i));
      auto& element = child.gameObject().AddComponent<LayoutElement>();
      // The size goes in twice, as preferred size and as the rect's own size. A group that
      // controls its children uses the first, and one that does not leaves the second in place, so
      // the same children serve both kinds of test.
      element.preferredWidth = childSizes[i].x;
      element.preferredHeight = childSizes[i].y;
      child.SetSizeDelta(childSizes[i]);
      children.push_back(&child);
    }
    return group;
  }
  // Child rects relative to the group's top-left corner, y down.
  Rect Placed(std::size_t i) const {
    Rect r = children[i]->screenRect();
    Rect group = children[i]->parentRect()->screenRect();
    // Screen rects have y pointing up, so the distance from the top is the difference of the two
    // upper edges. A child whose top edge is 10 below the group's gets y = 10.
    return {r.x - group.x, group.yMax() - r.yMax(), r.width, r.height};
  }
  // A frame, then the layout a headless run makes only when something needs it.
  void Layout() {
    engine.RunFrame();
    ui.Settle();
  }

  HeadlessPlatform platform;
  Engine engine;
  UiSystem& ui;
  GameObject* canvas = nullptr;
  // Filled by GroupWith in creation order, so an index here is the index of the child's size in
  // the list passed in.
  std::vector<RectTransform*> children;
};

TEST_F(UiLayout, AnchorsAndPivotPlaceRectsOnAScaledCanvas) {
  platform.SetScreenSize(960, 540);
  Layout();
  auto& scaler = canvas->AddComponent<CanvasScaler>();  // 1920x1080 reference: half scale
  ASSERT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
  // The width ratio is 1920 / 1920 = 1 and the height ratio 540 / 1080 = 0.5. A match of 1 takes
  // the height's, a match of 0 the width's.
  scaler.matchWidthOrHeight = 1.0f;
  platform.SetScreenSize(1920, 540);
  Layout();
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);  // matches the height
  scaler.matchWidthOrHeight = 0.5f;                                      // log2 blend of 1 and 0.5
  // Halfway between log2(1) = 0 and log2(0.5) = -1 is -0.5, and 2 to the power -0.5 is 0.7071. A
  // plain average would give 0.75.
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 0.70711f, 1e-4f);
  scaler.matchWidthOrHeight = 0.0f;
  platform.SetScreenSize(960, 540);
  Layout();

  auto& stretch = CreateUiNode(*canvas, "Stretch");
  // The offsets are measured from the canvas's lower left and upper right corners, which leaves
  // 1920 - 10 - 30 = 1880 by 1080 - 20 - 40 = 1020 units.
  stretch.SetAnchorsStretch({10, 20}, {-30, -40});
  auto& corner = CreateUiNode(*canvas, "Corner", 200, 100);
  // The node's own top right corner ends up 10 units inside the canvas's: its right edge is at
  // 1910 units, or 955 pixels, and its left edge at 855.
  corner.SetAnchorsPoint({1, 1}, {200, 100}, {-10, -10});
  auto& pivoted = CreateUiNode(*canvas, "Pivoted", 200, 100);
  pivoted.SetPivot({0, 0});
  pivoted.SetAnchoredPosition({100, 50});
  auto& scaled = CreateUiNode(pivoted.gameObject(), "Scaled", 100, 100);
  scaled.transform().SetLocalScale({2, 2, 1});

  // The canvas is 1920x1080 units on a 960x540 screen.
  ExpectRect(stretch.rect(), {-940, -510, 1880, 1020});
  // Screen rects are in pixels, so the margins of 10 and 20 units become 5 and 10 at half scale,
  // while rect() stays in canvas units relative to the pivot.
  ExpectRect(stretch.screenRect(), {5, 10, 940, 510});
  ExpectRect(corner.screenRect(), {855, 485, 100, 50});
  // The pivot is the lower left corner, 100 and 50 units from the canvas centre at (960, 540).
  // That is (1060, 590) in units and (530, 295) in pixels.
  ExpectRect(pivoted.screenRect(), {530, 295, 100, 50});
  // The child is centred in its parent, at pixel (580, 320). Scaling by 2 makes it 200 units or
  // 100 pixels wide and grows it evenly around that centre, so it starts at (530, 270).
  ExpectRect(scaled.screenRect(), {530, 270, 100, 100});
  EXPECT_EQ(stretch.offsetMin(), Vector2(10, 20));
  EXPECT_EQ(stretch.offsetMax(), Vector2(-30, -40));

  stretch.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(stretch.rect().width, 100);
  // The size delta is the size minus the span of the anchors, so a narrow node on stretched
  // anchors has a negative one, here -1820.
  EXPECT_FLOAT_EQ(stretch.sizeDelta().x, 100 - 1920);

  // World space is screen pixels; moving the Transform moves the anchored position.
  Layout();
  EXPECT_NEAR(pivoted.transform().position().x, 530, 1e-3f);
  // Five screen pixels are ten canvas units at half scale, which takes the anchored x from 100 to
  // 110.
  pivoted.transform().Translate({5, 0, 0});
  EXPECT_EQ(pivoted.anchoredPosition(), Vector2(110, 50));
}

// Headless, nothing is shown: a frame leaves the nodes where they are, and settling the layout
// (as a pointer event, the draw list or UiDriver do) moves every node's Transform to its
// anchors when its parent changes size.
TEST_F(UiLayout, HeadlessNodesFollowTheirParentsOnceTheLayoutIsSettled) {
  platform.SetScreenSize(960, 540);
  auto& box = CreateUiNode(*canvas, "Box", 400, 300);
  auto& corner = CreateUiNode(box.gameObject(), "Corner", 100, 100);
  corner.SetAnchorsPoint({1, 1}, {100, 100}, {0, 0});
  engine.RunFrame();
  // The settled place is the box's top right corner: 480 + 200 = 680 and 270 + 150 = 420. The
  // frame alone must not have moved the node there.
  EXPECT_GT(std::fabs(corner.transform().position().x - 680), 1.0f)
      << "nothing needed the layout yet";
  ui.Settle();
  EXPECT_NEAR(corner.transform().position().x, 680, 1e-3f);
  EXPECT_NEAR(corner.transform().position().y, 420, 1e-3f);

  // Only the parent changes. Its top right corner moves to 480 + 300 = 780 and 270 + 50 = 320, and
  // the child has to follow through its anchors.
  box.SetSizeDelta({600, 100});
  Layout();
  EXPECT_NEAR(corner.transform().position().x, 780, 1e-3f);
  EXPECT_NEAR(corner.transform().position().y, 320, 1e-3f);
}

TEST_F(UiLayout, SettingTheValuesARectHasNeedsNoLayoutUnlessItsTransformMoved) {
  auto& node = CreateUiNode(*canvas, "Node", 100, 50);
  node.SetAnchoredPosition({30, 40});
  Layout();
  Canvas& root = *canvas->GetComponent<Canvas>();
  // The checks below depend on starting from a clean layout, otherwise the flag would say nothing
  // about the setters.
  ASSERT_FALSE(root.layoutDirty());

  node.SetAnchoredPosition({30, 40});
  node.SetSizeDelta({100, 50});
  EXPECT_FALSE(root.layoutDirty()) << "nothing changed";

  node.transform().SetLocalPosition({0, 0, 0});  // moves the anchored position to (0, 0)
  // These are the values set before, but the Transform has moved since, so the setter must compare
  // with the current place and not skip the call.
  node.SetAnchoredPosition({30, 40});
  EXPECT_TRUE(root.layoutDirty());
  EXPECT_FLOAT_EQ(node.transform().localPosition().x, 30);
  EXPECT_FLOAT_EQ(node.transform().localPosition().y, 40);

  // Clears the flag again, so that the next check shows the effect of the size change alone.
  Layout();
  node.SetSizeDelta({120, 50});
  EXPECT_TRUE(root.layoutDirty());
}

// One group setup with the rects it should produce. The padding lists left first and top third:
// {10, 0, 5, 0} puts the first child at x = 10, y = 5. The control and expand flags apply to both
// width and height.
struct LineCase {
  // Becomes part of the generated test's name, so it must be unique among the cases and hold no
  // spaces or punctuation.
  std::string name;
  bool vertical;
  std::vector<Vector2> sizes;
  RectOffset padding;
  float spacing;
  TextAnchor alignment;
  bool control;
  bool expand;
  std::vector<Rect> expected;  // from the group's top-left, y down
};

class UiLineLayout : public UiLayout, public ::testing::WithParamInterface<LineCase> {};

TEST_P(UiLineLayout, PlacesChildren) {
  const LineCase& c = GetParam();
  // Both group types are configured through their common base, so rows and columns share the rest
  // of the test.
  HorizontalOrVerticalLayoutGroup* group;
  if (c.vertical)
    group = &GroupWith<VerticalLayoutGroup>(c.sizes);
  else
    group = &GroupWith<HorizontalLayoutGroup>(c.sizes);
  group->padding = c.padding;
  group->spacing = c.spacing;
  group->childAlignment = c.alignment;
  group->childControlWidth = group->childControlHeight = c.control;
  group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
  Layout();
  // Stops the test on a mismatch, since the loop indexes the expected rects by child.
  ASSERT_EQ(children.size(), c.expected.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE("child " + std::to_string(i));
    ExpectRect(Placed(i), c.expected[i]);
  }
}

// In the expanded row the children prefer 50 + 80 = 130 of 400, and the surplus of 270 is halved,
// giving widths of 185 and 215. Without size control those become cells, and lower right alignment
// puts the children at 185 - 50 = 135 and 400 - 80 = 320. The centred row is 50 + 10 + 80 = 140
// wide, so it starts at (400 - 140) / 2 = 130, while vertically each child is centred by its own
// height.
INSTANTIATE_TEST_SUITE_P(Groups, UiLineLayout,
                         ::testing::Values(LineCase{"RowPreferredSizesWithPaddingAndSpacing",
                                                    false,
                                                    {{50, 20}, {80, 40}},
                                                    {10, 0, 5, 0},
                                                    4,
                                                    TextAnchor::UpperLeft,
                                                    true,
                                                    false,
                                                    {{10, 5, 50, 20}, {64, 5, 80, 40}}},
                                           LineCase{"RowCentredAsAWhole",
                                                    false,
                                                    {{50, 20}, {80, 40}},
                                                    {},
                                                    10,
                                                    TextAnchor::MiddleCenter,
                                                    true,
                                                    false,
                                                    {{130, 140, 50, 20}, {190, 130, 80, 40}}},
                                           LineCase{"RowExpandedShareTheSurplus",
                                                    false,
                                                    {{50, 20}, {80, 40}},
                                                    {},
                                                    0,
                                                    TextAnchor::UpperLeft,
                                                    true,
                                                    true,
                                                    {{0, 0, 185, 300}, {185, 0, 215, 300}}},
                                           LineCase{
                                               "RowExpandedWithoutSizeControlKeepsSizesInCells",
                                               false,
                                               {{50, 20}, {80, 40}},
                                               {},
                                               0,
                                               TextAnchor::LowerRight,
                                               false,
                                               true,
                                               {{135, 280, 50, 20}, {320, 260, 80, 40}}},
                                           LineCase{"ColumnFromTheTop",
                                                    true,
                                                    {{50, 20}, {80, 40}},
                                                    {0, 0, 10, 0},
                                                    5,
                                                    TextAnchor::UpperRight,
                                                    true,
                                                    false,
                                                    {{350, 10, 50, 20}, {320, 35, 80, 40}}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UiLayout, FixedColumnGridFillsRowsFromTheUpperLeft) {
  // The children have zero preferred size, so the sizes found below can come only from cellSize.
  auto& grid = GroupWith<GridLayoutGroup>({{}, {}, {}, {}, {}});
  grid.cellSize = {100, 50};
  grid.spacing = {10, 5};
  grid.padding = {20, 0, 10, 0};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  Layout();
  // Columns are 100 + 10 apart and rows 50 + 5. The fourth child wraps to the second row, at y =
  // 10 + 55 = 65.
  const Rect expected[] = {{20, 10, 100, 50},
                           {130, 10, 100, 50},
                           {240, 10, 100, 50},
                           {20, 65, 100, 50},
                           {130, 65, 100, 50}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    ExpectRect(Placed(i), expected[i]);
  }
  // Three columns with a gap after each, minus the last gap, plus the left padding: 340. The
  // height of two rows works the same way and gives 115.
  EXPECT_FLOAT_EQ(grid.sizes(Axis::Horizontal).preferred, 20 + 3 * 110 - 10);
  EXPECT_FLOAT_EQ(grid.sizes(Axis::Vertical).preferred, 10 + 2 * 55 - 5);

  children[1]->gameObject().SetActive(false);  // inactive children give up their cell
  Layout();
  ExpectRect(Placed(2), {130, 10, 100, 50});

  // The rebuild is called directly, so the exception for a column count of zero surfaces inside
  // the check and not during a later frame.
  grid.constraintCount = 0;
  EXPECT_THROW(LayoutRebuilder::ForceRebuildLayoutImmediate(*grid.GetComponent<RectTransform>()),
               std::invalid_argument);
}

TEST_F(UiLayout, ContentSizeFitterTakesThePreferredSizeOfItsContent) {
  auto& list = GroupWith<VerticalLayoutGroup>({{120, 30}, {60, 50}});
  list.spacing = 10;
  list.padding = {5, 5, 5, 5};
  list.childForceExpandWidth = list.childForceExpandHeight = false;
  auto& fitter = list.gameObject().AddComponent<ContentSizeFitter>();
  // The fitter sits on the same object as the group and replaces its 400 by 300 size with the
  // group's preferred one.
  fitter.horizontalFit = fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Layout();
  auto& rt = *list.GetComponent<RectTransform>();
  // A column is as wide as its widest child plus padding: 5 + 120 + 5. Heights add up instead,
  // with the spacing between children.
  EXPECT_FLOAT_EQ(rt.rect().width, 130);
  EXPECT_FLOAT_EQ(rt.rect().height, 5 + 30 + 10 + 50 + 5);

  children[1]->GetComponent<LayoutElement>()->preferredHeight = 100;  // seen next frame
  Layout();
  EXPECT_FLOAT_EQ(rt.rect().height, 5 + 30 + 10 + 100 + 5);
  // A child added after the first layout must count too. It brings its own 20 and one more gap of
  // 10, so the height goes from 150 to 180.
  CreateUiNode(rt.gameObject(), "Late").gameObject().AddComponent<LayoutElement>().preferredHeight =
      20;
  Layout();
  EXPECT_FLOAT_EQ(rt.rect().height, 5 + 30 + 10 + 100 + 10 + 20 + 5);

  // Here the preferred size comes from the text itself, with no layout group involved.
  auto& label = CreateUiNode(*canvas, "Label").gameObject().AddComponent<Text>();
  label.SetText("<b>abcd</b>");
  label.SetFontSize(20);
  // Without wrapping the text stays on one line, so its width depends on the characters and not on
  // the node's present width.
  label.SetWrap(false);
  auto& labelFit = label.gameObject().AddComponent<ContentSizeFitter>();
  labelFit.horizontalFit = labelFit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Layout();
  Rect r = label.GetComponent<RectTransform>()->rect();
  // Four visible characters at 0.55 of the font size give 44, and one line at 1.2 times the font
  // size gives 24.
  EXPECT_NEAR(r.width, 4 * 20 * 0.55f, 1e-3f);  // the tags take no room
  EXPECT_NEAR(r.height, 20 * 1.2f, 1e-3f);
}

}  // namespace
