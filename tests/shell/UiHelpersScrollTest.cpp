// The snapping carousel (ScrollSnap) and the nested scroll view (MultiScrollRect), dragged
// through the UI system.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "UiHelpersTest.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "shell/MultiScrollRect.h"
#include "shell/ScrollSnap.h"

using namespace engine;

namespace {

constexpr Vector2 kCentre{640.0f, 360.0f};

// Drags from `from` by `steps` equal moves of `step` (one a frame) starting in frame `frame`,
// holds still for `hold` frames and lets go; returns the frame of the release.
std::int64_t ScriptDrag(HeadlessPlatform& platform, std::int64_t frame, Vector2 from, Vector2 step,
                        int steps, int hold) {
  // This only queues pointer events; nothing moves until the test runs the frames they are due in.
  platform.PointerDown(frame, from);
  Vector2 at = from;
  for (int i = 1; i <= steps; ++i) {
    at += step;
    platform.PointerMove(frame + i, at);
  }
  // With frame 3, 5 steps and a hold of 30, the moves fall in frames 4 to 8 and the release in
  // frame 39.
  std::int64_t release = frame + steps + hold + 1;
  platform.PointerUp(release, at);
  return release;
}

// A 600 × 300 carousel in the middle of the screen; its items are 600 / 1.8 wide, padded so
// that the first and the last can reach the centre, 20 apart.
struct Carousel : UiHelpersFixture {
  static constexpr float kItemWidth = 600.0f / 1.8f;
  // Distance between the centres of neighbouring items, about 353 px; scrolling by one pitch
  // brings the next item to the centre.
  static constexpr float kPitch = kItemWidth + 20.0f;

  // With `autoInit` false the carousel waits for the test to call Init, which leaves room to set
  // an index, a background or a scale first.
  ScrollSnap& Build(int count, bool autoInit = true) {
    GameObject& view = Node("Carousel", canvas, {600.0f, 300.0f});
    GameObject& content = scene().CreateObject("Content", &view);
    auto& contentRect = content.AddComponent<RectTransform>();
    contentRect.SetAnchorsPoint({0.0f, 0.5f}, {600.0f, 300.0f});
    auto& row = content.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 20.0f;
    // About 133 on each side. Five items then make the content about 2013 wide, which leaves 1413
    // to scroll in a view of 600. That is four pitches, so item i is centred at the normalized
    // position i / (count - 1).
    row.padding.left = row.padding.right = (600.0f - kItemWidth) / 2.0f;
    // The group only places the items; it neither resizes nor stretches them, so their width does
    // not come from here.
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    row.childAlignment = TextAnchor::MiddleLeft;
    content.AddComponent<ContentSizeFitter>().horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < count; ++i)
      Node("Stage" + std::to_string(i), content, {100.0f, 100.0f});
    auto& snap = view.AddComponent<ScrollSnap>();
    snap.content = &contentRect;
    snap.vertical = false;
    snap.isAutoInitialize = autoInit;
    // Reads Index() inside the callback to record whether the listener is told before or after the
    // new index is stored.
    snap.OnIndexChanged = [this, &snap](int next) { changes.push_back({next, snap.Index()}); };
    return snap;
  }

  float ItemScreenX(const ScrollSnap& snap, int i) {
    // The item's local origin in screen pixels; 640 means centred.
    return ApplyPoint(snap.items[i]->localToScreen(), Vector2::Zero()).x;
  }
  float ItemScale(const ScrollSnap& snap, int i) {
    return snap.items[i]->transform().localScale().x;
  }

  std::vector<std::pair<int, int>> changes;  // (new index, index while notified)
};

}  // namespace

TEST_F(Carousel, ACarouselWithOneItemSnapsToTheStartAndShowsItFullSize) {
  ScrollSnap& snap = Build(1);
  Frames(2);
  EXPECT_EQ(snap.horizontalPages, 1);
  EXPECT_EQ(snap.horizontalNormalizedPosition(), 0.0f);
  EXPECT_FLOAT_EQ(ItemScale(snap, 0), 1.8f);
  EXPECT_NEAR(ItemScreenX(snap, 0), 640.0f, 0.01f);

  // Two frames have run, so the script starts in the third. One item plus the padding is exactly
  // as wide as the view, so the 100 px drag has nothing to scroll.
  std::int64_t release = ScriptDrag(platform, 3, kCentre, {-20.0f, 0.0f}, 5, 30);
  // Less the two frames already run, this ends 60 frames after the release and leaves time for a
  // glide to settle.
  Frames(static_cast<int>(release) + 60 - 2);
  EXPECT_EQ(snap.horizontalNormalizedPosition(), 0.0f);
  EXPECT_NEAR(ItemScale(snap, 0), 1.8f, 1e-4f);
  EXPECT_EQ(snap.Index(), 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(Carousel, InitJumpsToTheIndexSetBeforeIt) {
  ScrollSnap& snap = Build(5, false);
  auto& background = *Node("ImgBG", canvas, {50.0f, 50.0f}).GetComponent<RectTransform>();
  // Has to be set before Init, which resizes it from 50 × 50.
  snap.scrollBG = &background;
  Frames(1);
  snap.SetIndex(3);
  snap.Init();
  EXPECT_EQ(background.rect().width, 1280.0f) << "the screen's width";
  EXPECT_EQ(background.rect().height, 300.0f) << "the view's height";
  // Item 3 of 5 is at 3 / 4. No frame has run since Init, so the view jumped there instead of
  // gliding, and the empty `changes` below shows that listeners are not told about it.
  EXPECT_NEAR(snap.horizontalNormalizedPosition(), 0.75f, 1e-4f);
  EXPECT_EQ(snap.targetPosition, (Vector2{0.75f, 0.0f}));
  EXPECT_FLOAT_EQ(ItemScale(snap, 3), 1.8f);
  EXPECT_FLOAT_EQ(ItemScale(snap, 2), 1.0f);
  EXPECT_EQ(snap.disabledImgs.size(), 5u);
  Frames(3);
  EXPECT_NEAR(ItemScreenX(snap, 3), 640.0f, 0.05f);
  EXPECT_EQ(snap.Index(), 3);
  EXPECT_TRUE(changes.empty());

  // A second Init has to replace the dark overlays, not add to them: five items with one child
  // each give 5, leftovers would give 10.
  snap.Init();
  Frames(1);
  std::size_t overlays = 0;
  for (RectTransform* item : snap.items)
    overlays += item->gameObject().children().size();
  EXPECT_EQ(overlays, 5u) << "the old overlays are gone";
}

TEST_F(Carousel, ASlowReleaseGlidesToTheNearestItem) {
  ScrollSnap& snap = Build(5);
  Frames(2);
  // 300 px to the left: item 1 is 53 px from the centre, item 0 300 px.
  std::int64_t release = ScriptDrag(platform, 3, kCentre, {-20.0f, 0.0f}, 15, 40);
  // The release is due in frame 3 + 15 + 40 + 1 = 59. This stops at frame 58, the last one with
  // the pointer down.
  Frames(static_cast<int>(release) - 3);
  EXPECT_TRUE(snap.isDrag);
  // The 40 still frames let the drag's speed die away. Without them the release would start a
  // coast, as in the fling test.
  EXPECT_LT(snap.velocity().Magnitude(), snap.grip);
  EXPECT_EQ(snap.Index(), 1);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}})) << "told before it is stored";

  // Runs the frame of the release. Item 1 of 5 becomes the target, at 1 / 4.
  Frames(1);
  EXPECT_FALSE(snap.isDrag);
  EXPECT_FALSE(snap.isBeingInertia) << "slow enough to snap at once";
  EXPECT_EQ(snap.targetPosition.x, 0.25f);
  Frames(60);
  EXPECT_NEAR(snap.horizontalNormalizedPosition(), 0.25f, 1e-4f);
  EXPECT_NEAR(ItemScreenX(snap, 1), 640.0f, 0.05f);
  EXPECT_NEAR(ItemScale(snap, 1), 1.8f, 1e-3f);
  // The neighbours, one pitch away, are partly shrunk and darkened; further ones fully.
  const float maxDistance = 20.0f + 300.0f + 300.0f / 1.8f;
  // About 353 / 487 = 0.726. A neighbour is then scaled 1 + 0.274 × 0.8 = 1.219, where 0.8 is the
  // full scale of 1.8 less 1, and its overlay has an alpha of 0.363. Item 3 is two pitches away,
  // about 707 px and beyond the maximum distance, so it stays at the limits of 1 and 0.5.
  const float t = kPitch / maxDistance;
  EXPECT_NEAR(ItemScale(snap, 2), 1.0f + (1.0f - t) * 0.8f, 1e-3f);
  EXPECT_NEAR(snap.disabledImgs[2]->color().a, 0.5f * t, 1e-3f);
  EXPECT_FLOAT_EQ(ItemScale(snap, 3), 1.0f);
  EXPECT_FLOAT_EQ(snap.disabledImgs[3]->color().a, 0.5f);
  EXPECT_NEAR(snap.disabledImgs[1]->color().a, 0.0f, 1e-4f);
  // The glide to an item that is already current sends no second notice.
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Carousel, AFlingCoastsUntilBelowGripThenGlidesToTheNearestItem) {
  ScrollSnap& snap = Build(5);
  Frames(2);
  // The view follows from the first step on: 150 px in 3 frames, then it coasts.
  std::int64_t release = ScriptDrag(platform, 3, kCentre, {-50.0f, 0.0f}, 4, 0);
  // Stops at frame 7, where the last move arrives; the release in frame 8 is left to the first
  // pass of the loop.
  Frames(static_cast<int>(release) - 3);
  float speed = snap.velocity().Magnitude();
  float position = snap.horizontalNormalizedPosition();
  ASSERT_GT(speed, 1000.0f);
  int coasting = 0;
  // `speed` and `position` hold the values from before the frame just run. Coasting goes on only
  // if that earlier speed was at least `grip`, so they are compared first and updated afterwards.
  // When the loop ends, `speed` is the value that stopped the coast.
  for (;;) {
    Frames(1);
    if (!snap.isBeingInertia)
      break;
    ++coasting;
    EXPECT_GE(speed, snap.grip) << "coasting on at " << speed;
    EXPECT_GT(snap.horizontalNormalizedPosition(), position) << "still moving";
    position = snap.horizontalNormalizedPosition();
    speed = snap.velocity().Magnitude();
    // Keeps a view that never slows down from hanging the test.
    ASSERT_LT(coasting, 300);
  }
  EXPECT_LT(speed, snap.grip) << "stopped coasting once below grip";
  EXPECT_GT(coasting, 30);
  EXPECT_EQ(snap.Index(), 2);
  EXPECT_EQ(snap.targetPosition.x, 0.5f);
  Frames(60);
  EXPECT_NEAR(snap.horizontalNormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_NEAR(ItemScale(snap, 2), 1.8f, 1e-3f);
  // The fling passes item 1 on its way to item 2, and each change is reported by itself, with the
  // previous index still stored.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
}

TEST_F(Carousel, ANegativeIndexIsRefused) {
  ScrollSnap& snap = Build(3, false);
  try {
    snap.SetIndex(-1);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
  }
  // The refused value leaves the index untouched.
  EXPECT_EQ(snap.Index(), 0);
}

TEST_F(Carousel, AScaleBelowOneIsRefusedAtInit) {
  // 0.99 and 1.0 lie on either side of the limit: items may stay at their normal size in the
  // centre but not shrink there. The scale is checked in Init, hence the carousel is built without
  // automatic initialization.
  for (auto [scale, refused] : {std::pair{0.5f, true}, {0.99f, true}, {1.0f, false}}) {
    SCOPED_TRACE(scale);
    ScrollSnap& snap = Build(3, false);
    snap.Scale = scale;
    if (!refused) {
      EXPECT_NO_THROW(snap.Init());
      continue;
    }
    try {
      snap.Init();
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "ScaleWidth <= 0 not allowed");
    }
  }
}

namespace {

// A vertical list 600 × 400 whose first entry holds a horizontal row of pictures.
struct NestedViews : UiHelpersFixture {
  // The row lies inside the list's content, so a press on it concerns both views and the row has
  // to leave vertical drags to the list. There are 800 px to scroll in the list and 1200 in the
  // row, more than any drag here covers. Inertia is off in both, so the content stands still after
  // the release and the distances come from the drag alone.
  NestedViews() {
    GameObject& listView = Node("List", canvas, {600.0f, 400.0f});
    GameObject& listContent = scene().CreateObject("Entries", &listView);
    listContentRect = &listContent.AddComponent<RectTransform>();
    listContentRect->SetAnchorsPoint({0.5f, 1.0f}, {600.0f, 1200.0f});
    list = &listView.AddComponent<ScrollRect>();
    list->content = listContentRect;
    list->horizontal = false;
    list->inertia = false;

    GameObject& rowView = Node("Units", listContent, {600.0f, 200.0f}, {0.0f, -100.0f});
    rowView.GetComponent<RectTransform>()->SetAnchorsPoint({0.5f, 1.0f}, {600.0f, 200.0f});
    rowContentRect = Node("UnitRow", rowView, {}).GetComponent<RectTransform>();
    rowContentRect->SetAnchorsPoint({0.0f, 0.5f}, {1800.0f, 200.0f});
    row = &rowView.AddComponent<MultiScrollRect>();
    row->content = rowContentRect;
    row->vertical = false;
    row->inertia = false;
  }

  // Looked up at each call because the row's view moves along with the list's content.
  Vector2 RowCentre() { return rowContentRect->parentRect()->screenRect().center(); }

  RectTransform* listContentRect = nullptr;
  RectTransform* rowContentRect = nullptr;
  ScrollRect* list = nullptr;
  MultiScrollRect* row = nullptr;
};

}  // namespace

TEST_F(NestedViews, EachDragGoesToTheViewAlongItsDirection) {
  struct Case {
    const char* name;
    std::vector<Vector2> steps;
    bool listMoves;
    bool rowMoves;
  };
  const std::vector<Case> cases = {
      {"vertical: the list", {{3, 30}, {3, 30}, {3, 30}, {3, 30}}, true, false},
      {"horizontal: the row", {{-30, 3}, {-30, 3}, {-30, 3}, {-30, 3}}, false, true},
      {"undecided first, then vertical", {{20, 20}, {0, 60}, {0, 60}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1);
    const Vector2 listStart = listContentRect->anchoredPosition();
    const Vector2 rowStart = rowContentRect->anchoredPosition();
    // The cases share one platform, so each script starts at the next frame to be polled, not at a
    // fixed number.
    std::int64_t frame = platform.framesPolled() + 1;
    Vector2 at = RowCentre();
    platform.PointerDown(frame, at);
    for (Vector2 step : c.steps) {
      at += step;
      platform.PointerMove(++frame, at);
    }
    platform.PointerUp(++frame, at);
    Frames(static_cast<int>(c.steps.size()) + 2);  // down, the steps, up
    const Vector2 listMoved = listContentRect->anchoredPosition() - listStart;
    const Vector2 rowMoved = rowContentRect->anchoredPosition() - rowStart;
    // The limit of 50 is well below the 120 px or more dragged along the main axis, which leaves
    // room for movement used up before the direction is decided. The second steps across the axis
    // must not show at all.
    EXPECT_EQ(listMoved.y > 50.0f, c.listMoves) << listMoved.y;
    EXPECT_EQ(rowMoved.x < -50.0f, c.rowMoves) << rowMoved.x;
    EXPECT_EQ(listMoved.x, 0.0f);
    EXPECT_EQ(rowMoved.y, 0.0f);
    // Both views have to see the end of the drag, whichever of them scrolled.
    EXPECT_FALSE(list->dragging());
    EXPECT_FALSE(row->dragging());
    // Puts both contents back so that the next case starts from the same place.
    listContentRect->SetAnchoredPosition(listStart);
    rowContentRect->SetAnchoredPosition(rowStart);
  }
}

TEST_F(NestedViews, NoScrollingWhileTheMovementIsAsMuchAcrossAsAlong) {
  const Vector2 rowStart = rowContentRect->anchoredPosition();
  const Vector2 listStart = listContentRect->anchoredPosition();
  Vector2 at = RowCentre();
  platform.PointerDown(2, at);
  // 30 px each way is a tie, so neither view may take the drag yet.
  platform.PointerMove(3, at + Vector2{-30.0f, 30.0f});
  Frames(3);
  EXPECT_EQ(rowContentRect->anchoredPosition(), rowStart);
  EXPECT_EQ(listContentRect->anchoredPosition(), listStart);
  // Measured from the press it is now 90 px across against 40 up, which decides for the row. The
  // step since the tie is 60 px, so the row passes the limit of 50 even if the earlier movement is
  // not made up for.
  platform.PointerMove(4, at + Vector2{-90.0f, 40.0f});
  Frames(1);
  EXPECT_LT(rowContentRect->anchoredPosition().x, rowStart.x - 50.0f);
  EXPECT_EQ(listContentRect->anchoredPosition(), listStart);
}
