/*
 * Builds the sandbox's widgets and connects the interactive ones to their texts. Node, Panel and
 * Label are the shared building blocks: Node places a rectangle at an anchor, Panel gives it a
 * coloured background, and Label puts a text inside it. Build hands one canvas to the title,
 * carousel, slider and long-press builders, each of which takes a corner of it, while the dialog
 * is built from the scene itself. The slider and the long-press box update their texts through
 * callbacks that outlive the builder functions, so what those capture matters.
 */
#include "shell/SandboxUi.h"

#include <fmt/format.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/BtnPressedAnim.h"
#include "shell/DialogDto.h"
#include "shell/DialogLayout.h"
#include "shell/DialogWidget.h"
#include "shell/LongPressButton.h"
#include "shell/ScrollSnap.h"
#include "shell/ShellUi.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

constexpr Color kPanel{0.08f, 0.10f, 0.16f, 0.78f};
constexpr Color kGold{1.0f, 0.82f, 0.35f, 1.0f};
constexpr Color kCream{0.97f, 0.95f, 0.90f, 1.0f};
// The carousel's items are the view's size / its scale; each shows a card on the middle part of
// its item, so that the neighbours of the centred card peek in at the sides.
constexpr float kCarouselWidth = 900.0f;
constexpr float kCarouselHeight = 250.0f;
constexpr float kCarouselScale = 1.8f;
// 900 / 1.8 = 500.
constexpr float kItemWidth = kCarouselWidth / kCarouselScale;
// With these corners a card covers 0.2 to 0.8 of its item's width, 300 of 500, which leaves 100
// free on each side.
constexpr Vector2 kCardMin{0.2f, 0.12f};
constexpr Vector2 kCardMax{0.8f, 0.88f};

struct CardLook {
  const char* title;
  Color color;
};

constexpr CardLook kCards[] = {
    {"Stage 1-1\n草原", {0.36f, 0.62f, 0.33f, 1.0f}},
    {"Stage 1-2\n砂漠", {0.80f, 0.63f, 0.32f, 1.0f}},
    {"Stage 1-3\n雪山", {0.45f, 0.62f, 0.82f, 1.0f}},
    {"Stage 2-1\n火山", {0.78f, 0.33f, 0.26f, 1.0f}},
    {"Stage 2-2\n城塞", {0.52f, 0.44f, 0.66f, 1.0f}},
};

// Uses the anchor as the pivot too, so the position is the offset between matching corners. The
// title, with anchor {0, 1} and position {30, -30}, has its top left corner 30 to the right of and
// 30 below the canvas's.
RectTransform& Node(GameObject& parent, std::string name, Vector2 anchor, Vector2 size,
                    Vector2 position) {
  RectTransform& rect = engine::CreateUiNode(parent, std::move(name), size.x, size.y);
  rect.SetAnchorsPoint(anchor, size, position);
  rect.SetPivot(anchor);
  return rect;
}

engine::Image& Panel(RectTransform& rect, Color color, float corner = 18.0f) {
  return ShellUi::AddImage(rect.gameObject(), color, corner);
}

// Stretches the text over its parent with insets of 12 at the sides and 6 above and below, so it
// follows the parent's size.
engine::Text& Label(GameObject& parent, std::string name, std::string text, float size,
                    TextAnchor alignment = TextAnchor::MiddleCenter, Color color = kCream) {
  RectTransform& rect = engine::CreateUiNode(parent, std::move(name));
  rect.SetAnchorsStretch({12.0f, 6.0f}, {-12.0f, -6.0f});
  engine::Text& label = ShellUi::AddLabel(rect.gameObject(), size, color, alignment);
  label.SetText(std::move(text));
  return label;
}

void BuildTitle(GameObject& canvas) {
  RectTransform& title = Node(canvas, "Title", {0.0f, 1.0f}, {760.0f, 150.0f}, {30.0f, -30.0f});
  Panel(title, kPanel);
  // The size tag sets the second line to 30; the 44 applies to the first.
  Label(title.gameObject(), "Text",
        "<b><color=#ffd25a>Crystal Siege</color></b> sandbox\n"
        "<size=30>物理サンドボックス: 木箱と石が床に落ちる</size>",
        44.0f, TextAnchor::MiddleLeft);
}

void BuildCarousel(GameObject& canvas) {
  RectTransform& view =
      Node(canvas, "Carousel", {1.0f, 1.0f}, {kCarouselWidth, kCarouselHeight}, {-30.0f, -30.0f});
  Panel(view, kPanel);
  // Clips the row of cards, which is much wider than the view.
  view.gameObject().AddComponent<engine::RectMask2D>();
  GameObject& content = view.gameObject().scene().CreateObject("Content", &view.gameObject());
  auto& contentRect = content.AddComponent<RectTransform>();
  contentRect.SetAnchorsPoint({0.0f, 0.5f}, {kCarouselWidth, kCarouselHeight});
  // With the pivot on the left edge, the content grows to the right when the fitter widens it
  // beyond its starting width.
  contentRect.SetPivot({0.0f, 0.5f});
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 0.0f;
  // Half of the width an item leaves free, (900 - 500) / 2 = 200, so that the first and the last
  // card can also reach the middle. The fitted content is then 200 + 5 * 500 + 200 = 2900 wide.
  row.padding.left = row.padding.right = (kCarouselWidth - kItemWidth) / 2.0f;
  // The row only positions the items. If it controlled or expanded their sizes, the item width
  // worked out above would no longer hold.
  row.childControlWidth = row.childControlHeight = false;
  row.childForceExpandWidth = row.childForceExpandHeight = false;
  row.childAlignment = TextAnchor::MiddleLeft;
  content.AddComponent<engine::ContentSizeFitter>().horizontalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  for (const CardLook& look : kCards) {
    RectTransform& item = engine::CreateUiNode(content, look.title, kItemWidth, 100.0f);
    RectTransform& card = engine::CreateUiNode(item.gameObject(), "Card");
    card.SetAnchors(kCardMin, kCardMax);
    card.SetSizeDelta({0.0f, 0.0f});
    Panel(card, look.color, 10.0f);
    Label(card.gameObject(), "Name", look.title, 30.0f);
  }
  auto& snap = view.gameObject().AddComponent<ScrollSnap>();
  // Puts the overlay on the card instead of the whole item, which is wider than what the player
  // sees. The lookup depends on the child being named "Card", as in the loop above.
  snap.overlayTemplate = [](GameObject& item) -> engine::Image& {
    return ScrollSnap::DefaultOverlay(item.Child("Card"));
  };
  snap.content = &contentRect;
  snap.vertical = false;
  // Has to be the scale that kItemWidth was derived from, or the snapping and the layout would
  // disagree on the item size.
  snap.Scale = kCarouselScale;
  snap.SetIndex(1);
}

void BuildSlider(GameObject& canvas) {
  RectTransform& box = Node(canvas, "Volume", {0.0f, 0.0f}, {560.0f, 150.0f}, {30.0f, 30.0f});
  Panel(box, kPanel);
  engine::Text& caption =
      Label(box.gameObject(), "Caption", "", 28.0f, TextAnchor::UpperLeft, kCream);

  RectTransform& track =
      Node(box.gameObject(), "Slider", {0.5f, 0.0f}, {480.0f, 24.0f}, {0.0f, 34.0f});
  // Node made the bottom edge the pivot; from here the position refers to the track's centre. The
  // track, 24 high, thus spans 22 to 46 above the box's bottom edge.
  track.SetPivot({0.5f, 0.5f});
  Panel(track, {0.22f, 0.25f, 0.32f, 1.0f}, 12.0f);
  RectTransform& fill = engine::CreateUiNode(track.gameObject(), "Fill");
  fill.SetAnchorsStretch();
  // Fill and handle ignore the pointer, so that it reaches the track, which carries the Slider.
  Panel(fill, kGold, 12.0f).SetRaycastTarget(false);
  RectTransform& handle = engine::CreateUiNode(track.gameObject(), "Handle", 40.0f, 40.0f);
  Panel(handle, kCream, 20.0f).SetRaycastTarget(false);

  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  slider.SetRange(-80.0f, 0.0f);
  slider.SetWholeNumbers(true);
  // Holds the caption by reference after this function returns, so the label must live as long as
  // the slider can report changes; both sit under the same box.
  auto show = [&caption](float db) {
    caption.SetText(fmt::format("Music volume / 音量: <b>{:.0f} dB</b>", db));
  };
  slider.onValueChanged.AddListener(show);
  slider.SetValue(-12.0f);
  // Writes the first text directly, since the caption was created empty. This way it does not
  // depend on whether SetValue notifies the listener.
  show(slider.value());
}

void BuildLongPress(GameObject& canvas) {
  RectTransform& box = Node(canvas, "Charge", {1.0f, 0.0f}, {440.0f, 150.0f}, {-30.0f, 30.0f});
  Panel(box, {0.55f, 0.22f, 0.18f, 0.92f});
  engine::Text& label = Label(box.gameObject(), "Label",
                              "Hold to charge\n<size=26>長押しでチャージ: 0</size>", 32.0f);
  box.gameObject().AddComponent<engine::Button>();
  box.gameObject().AddComponent<BtnPressedAnim>();
  auto& press = box.gameObject().AddComponent<LongPressButton>();
  // The count must survive this function's return, so both lambdas share ownership of it; a local
  // int captured by reference would dangle.
  auto charge = std::make_shared<int>(0);
  auto show = [&label, charge] {
    label.SetText(fmt::format("Hold to charge\n<size=26>長押しでチャージ: {}</size>", *charge));
  };
  // Each interval of the press adds one and rewrites the label. AddTo ties the subscription to the
  // box, which also holds the label being written.
  press.OnIntervalTx
      .Subscribe([charge, show](engine::Unit) {
        ++*charge;
        show();
      })
      .AddTo(box.gameObject());
}

void BuildDialog(engine::Scene& scene) {
  DialogWidget& dialog = BuildDialogWidget(scene, "SandboxDialog");
  // Just one button is described, with an empty action; the other two optional parts stay unset.
  dialog.Init(DialogDto{"Welcome to the sandbox!\nサンドボックスへようこそ！",
                        DialogBtnDto{"OK", {}}, std::nullopt, std::nullopt});
  dialog.Open(true);
  // A light backdrop and a smaller panel, so that the bodies stay in view.
  dialog.fullScreenBG->GetComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.25f});
  GameObject& panel = dialog.fullScreenBG->Child("Panel");
  panel.GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 150.0f});
  panel.transform().SetLocalScale({0.7f, 0.7f, 1.0f});
}

}  // namespace

void SandboxUi::Build(engine::Scene& scene) {
  GameObject& canvas = engine::CreateCanvas(scene, "SandboxUI").gameObject();
  BuildTitle(canvas);
  BuildCarousel(canvas);
  BuildSlider(canvas);
  BuildLongPress(canvas);
  BuildDialog(scene);
}
