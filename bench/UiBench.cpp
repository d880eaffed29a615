// A 500-node screen: a scroll view with a grid of 100 cards (panel, image, text, button) and
// a frame of panels around it. Built and laid out from scratch, then one frame's layout and
// draw list of the built screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int kCards = 100;

// Adds one card with three children, four nodes in all. The card itself gets no size or position,
// because the grid group on its parent places it by cellSize; the children are offset from the
// card by hand.
void BuildCard(GameObject& grid, int index) {
  auto& card = CreateUiNode(grid, "Card" + std::to_string(index));
  card.gameObject().AddComponent<Image>().cornerRadius = 8;
  auto& icon = CreateUiNode(card.gameObject(), "Icon", 120, 120);
  icon.SetAnchoredPosition({0, 30});
  icon.gameObject().AddComponent<Image>();
  auto& label = CreateUiNode(card.gameObject(), "TxtName", 160, 30);
  label.SetAnchoredPosition({0, -50});
  label.gameObject().AddComponent<Text>().SetText("Card " + std::to_string(index));
  auto& button = CreateUiNode(card.gameObject(), "Btn", 140, 40);
  button.SetAnchoredPosition({0, -85});
  button.gameObject().AddComponent<Image>();
  button.gameObject().AddComponent<Button>();
}

// 1 canvas + 3 frame panels + view + content + 100 × (card, icon, text, button) + 94 tabs.
Canvas& BuildScreen(Scene& scene) {
  Canvas& canvas = CreateCanvas(scene, "Canvas");
  GameObject& root = canvas.gameObject();
  for (const char* name : {"Header", "Footer", "Side"}) {
    auto& panel = CreateUiNode(root, name, 1920, 120);
    panel.gameObject().AddComponent<Image>();
  }
  auto& view = CreateUiNode(root, "View", 1600, 800);
  view.gameObject().AddComponent<Image>();
  view.gameObject().AddComponent<RectMask2D>();
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  auto& content = CreateUiNode(view.gameObject(), "Content", 1600, 0);
  // The content is 5200 high inside a view of 800, so most of the cards lie outside the mask while
  // still taking part in layout. This size replaces the height of 0 given at creation.
  content.SetAnchorsPoint({0.5f, 1.0f}, {1600, 5200});
  scroll.content = &content;
  auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
  grid.cellSize = {200, 250};
  grid.spacing = {20, 20};
  // Five fixed columns put the 100 cards in 20 rows. A row is 5 × 200 + 4 × 20 = 1080 wide and
  // fits in the 1600 of the content, which would otherwise have room for seven columns.
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 5;
  for (int i = 0; i < kCards; ++i)
    BuildCard(content.gameObject(), i);
  auto& tabs = CreateUiNode(root, "Tabs", 1920, 60);
  // The tabs get no position and their parent has no layout group, so they add nodes and images
  // without adding group layout.
  for (int i = 0; i < 94; ++i)
    CreateUiNode(tabs.gameObject(), "Tab" + std::to_string(i), 20, 20)
        .gameObject()
        .AddComponent<Image>();
  return canvas;
}

// The member order matters: the engine is built on the platform and the UI system on the engine,
// and they are destroyed in the reverse order.
struct Fixture {
  HeadlessPlatform platform{HeadlessPlatform::kFrameSeconds, 1920, 1080};
  Engine engine{platform};
  UiSystem& ui = engine.AddSystem<UiSystem>(engine);
  // One frame on the still empty engine, so that first-frame work stays out of the timed loops.
  Fixture() { engine.RunFrame(); }
};

// Times creation, layout and draw list together, on a new screen in each pass.
void BM_UiBuildAndLayout500Nodes(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    // The scene change is not timed. Each pass begins in a newly loaded empty scene, so the nodes
    // of earlier passes do not pile up under the one being measured.
    state.PauseTiming();
    f.engine.scenes().Register("Empty", [](Scene&) {});
    f.engine.scenes().LoadScene("Empty");
    state.ResumeTiming();
    Canvas& canvas = BuildScreen(f.engine.scenes().activeScene());
    // No frame runs in this loop, so the layout is forced by hand before the draw list is built
    // from it.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas.GetComponent<RectTransform>());
    f.ui.BuildDrawList();
    benchmark::DoNotOptimize(f.ui.drawList().size());
  }
}

// The steady state: nothing changes between passes, so this is what an idle screen costs per
// frame.
void BM_UiFrameLayoutAndDrawList(benchmark::State& state) {
  Fixture f;
  BuildScreen(f.engine.scenes().activeScene());
  // Lays out the new screen before timing starts; otherwise the first pass would carry the cost of
  // the whole build.
  f.engine.RunFrame();
  for (auto _ : state) {
    f.ui.RunLayout();
    f.ui.BuildDrawList();
    benchmark::DoNotOptimize(f.ui.drawList().size());
  }
  state.counters["commands"] = static_cast<double>(f.ui.drawList().size());
}

// Same loop as the idle case plus a dirty canvas, so the difference between the two results is the
// price of a relayout.
void BM_UiFrameWithRelayout(benchmark::State& state) {
  Fixture f;
  Canvas& canvas = BuildScreen(f.engine.scenes().activeScene());
  f.engine.RunFrame();
  for (auto _ : state) {
    // Has to be set again in each pass and before RunLayout, or the loop would measure the idle
    // case.
    canvas.MarkLayoutDirty();
    f.ui.RunLayout();
    f.ui.BuildDrawList();
    benchmark::DoNotOptimize(f.ui.drawList().size());
  }
}

}  // namespace

BENCHMARK(BM_UiBuildAndLayout500Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameLayoutAndDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameWithRelayout)->Unit(benchmark::kMicrosecond);
