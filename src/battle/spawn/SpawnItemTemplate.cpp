/*
 * Draws the spawn button's card pictures in code and registers a builder that assembles its node
 * tree. Instances made from that template are later searched by SpawnItemViewBag, so the child
 * names used here must match its paths, or it throws. Each of the two cards is drawn on the first
 * call for it and then kept in a function-local static, so buttons share the same sprite.
 */
#include "battle/spawn/SpawnItemTemplate.h"

#include "assets/art/DrawCanvas.h"
#include "battle/spawn/SpawnPanelCtl.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/ShellUi.h"

namespace {

constexpr int kCardPixels = 96;
constexpr float kCardRadius = 22.0f;
// Wider than the 22-pixel corner radius, so the rounded corners lie within the sliced borders and
// keep their shape when the 96-pixel card is stretched to 168 by 176.
constexpr float kSliceBorder = 30.0f;
constexpr float kLevelBadge = 52.0f;
constexpr engine::Color kMask{0.08f, 0.08f, 0.12f, 0.72f};
constexpr engine::Color kBadge{0.98f, 0.78f, 0.25f, 1.0f};

// A rounded rectangle of `inset` pixels inside the canvas.
void RoundedRect(draw::Canvas& c, float inset, float radius, const draw::Fill& fill) {
  // Taking the inset off the radius keeps nested outlines concentric: inset 4 with radius 22 gives
  // lo 4, hi 92 and r 18, so the corner centres stay at 22 and 74, as with inset 0. The inset must
  // stay below the radius.
  const float lo = inset, hi = kCardPixels - inset, r = radius - inset;
  // The two overlapping bars cover everything but the four corner squares, which the circles then
  // round off.
  c.Rect(lo + r, lo, hi - r, hi, fill);
  c.Rect(lo, lo + r, hi, hi - r, fill);
  for (float x : {lo + r, hi - r})
    for (float y : {lo + r, hi - r})
      c.Circle(x, y, r, fill);
}

std::shared_ptr<engine::Sprite> Card(const char* name, draw::Rgb rim, draw::Rgb top,
                                     draw::Rgb bottom, float rimWidth) {
  draw::Canvas c(kCardPixels, kCardPixels);
  // The rim is painted over the full shape first; the inset gradient then covers its middle and
  // leaves a band of rimWidth pixels showing. The reverse order would hide the gradient.
  RoundedRect(c, 0.0f, kCardRadius, rim);
  RoundedRect(c, rimWidth, kCardRadius,
              draw::Vertical(top, bottom, rimWidth, kCardPixels - rimWidth));
  // A soft highlight along the top edge.
  c.Rect(kCardRadius, rimWidth + 2, kCardPixels - kCardRadius, rimWidth + 5, draw::Hex(0xffffff),
         0.18f);
  return std::make_shared<engine::Sprite>(c.ToSprite(name, 100.0f, {0.5f, 0.5f}));
}

engine::RectTransform& Node(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                            engine::Vector2 size, engine::Vector2 position) {
  engine::RectTransform& rect = engine::CreateUiNode(parent, name, size.x, size.y);
  rect.SetAnchorsPoint(anchor, size, position);
  return rect;
}

// The picture and everything on it hang under ImgBG rather than the root, so SpawnItemView can
// scale the card on selection while the root keeps its size in the row.
void BuildButton(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({SpawnItemTemplate::WIDTH, SpawnItemTemplate::HEIGHT});
  auto& layout = root.AddComponent<engine::LayoutElement>();
  layout.preferredWidth = SpawnItemTemplate::WIDTH;
  layout.preferredHeight = SpawnItemTemplate::HEIGHT;
  root.AddComponent<engine::Button>();

  engine::GameObject& bg = ShellUi::Stretched(root, "ImgBG");
  auto& card = bg.AddComponent<engine::Image>();
  card.SetSprite(SpawnItemTemplate::NormalCard());
  card.type = engine::Image::Type::Sliced;
  card.sliceBorder = kSliceBorder;

  auto& icon = Node(bg, "unitIcon", {0.5f, 0.5f}, {104.0f, 104.0f}, {0.0f, 24.0f})
                   .gameObject()
                   .AddComponent<engine::Image>();
  icon.preserveAspect = true;
  icon.SetRaycastTarget(false);

  engine::GameObject& badge =
      Node(bg, "ImgLevel", {0.0f, 1.0f}, {kLevelBadge, kLevelBadge}, {24.0f, -24.0f}).gameObject();
  // Half the badge's side as radius, 26 of 52, turns the square into a circle.
  ShellUi::AddImage(badge, kBadge, kLevelBadge / 2.0f).SetRaycastTarget(false);
  ShellUi::AddLabel(ShellUi::Stretched(badge, "TxtLevel"), 28.0f, ShellUi::INK).SetBold(true);

  engine::RectTransform& quantity =
      Node(bg, "TxtQuantity", {0.5f, 0.0f}, {SpawnItemTemplate::WIDTH, 48.0f}, {0.0f, 8.0f});
  ShellUi::AddLabel(quantity.gameObject(), 36.0f, ShellUi::WHITE).SetBold(true);

  // Added after the card's other children so that it lies over the icon, badge and quantity when
  // shown.
  engine::GameObject& mask = ShellUi::Stretched(bg, "ImgDisabledMask");
  ShellUi::AddImage(mask, kMask, kCardRadius).SetRaycastTarget(false);
}

}  // namespace

namespace SpawnItemTemplate {

std::shared_ptr<engine::Sprite> NormalCard() {
  static const auto card =
      Card("spawn_card", draw::Hex(0x1c2233), draw::Hex(0x4a5a7e), draw::Hex(0x2a3350), 4.0f);
  return card;
}

std::shared_ptr<engine::Sprite> SelectedCard() {
  static const auto card = Card("spawn_card_selected", draw::Hex(0xffd24a), draw::Hex(0x6f86c0),
                                draw::Hex(0x3a4a78), 7.0f);
  return card;
}

// A template already registered under the path is kept, so a repeated call changes nothing.
void Register(engine::Assets& assets) {
  if (!assets.IsRegistered(SpawnPanelCtl::ITEM_UNIT_SPAWN_PATH))
    assets.RegisterTemplate(SpawnPanelCtl::ITEM_UNIT_SPAWN_PATH, BuildButton);
}

}  // namespace SpawnItemTemplate
