/*
 * Sizes the content's active children from the view, tracks which one is nearest the view's centre
 * and glides the view onto it after a drag. Init measures the view and calls ResetItems, which
 * fills the parallel lists of items, overlays and lifetimes that the per-frame code indexes
 * together. A release starts coasting; once the speed drops below grip, the target is fixed from
 * index_ and GlideToTarget takes over. While there are items, Update ends in
 * ScaleItemsAndFindIndex, which derives scale, darkness and index_ from distances on the screen.
 */
#include "shell/ScrollSnap.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Vector2;

// Where a node's pivot lands on the screen.
float ScreenX(const engine::RectTransform& node) {
  return engine::ApplyPoint(node.localToScreen(), Vector2::Zero()).x;
}

float SnapOn(int pages, int index) {
  // With one page or none there is nothing to scroll through, and the divisor below would be zero
  // or negative.
  if (pages < 2)
    return 0.0f;
  // Spreads the pages evenly over 0 to 1: with 5 pages, index 2 gives 2 / 4 = 0.5 and index 4
  // gives 1.
  return static_cast<float>(index) / static_cast<float>(pages - 1);
}

}  // namespace

engine::Image& ScrollSnap::DefaultOverlay(engine::GameObject& item) {
  engine::GameObject& overlay = item.scene().CreateObject("DisabledImg", &item);
  overlay.AddComponent<engine::RectTransform>().SetAnchorsStretch();
  auto& image = overlay.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  return image;
}

// Only stores the number: the view moves when ResetItems jumps to it, and the scan in Update
// replaces it with the nearest item's index. An index past the end is accepted here and clamped in
// ResetItems.
void ScrollSnap::SetIndex(int index) {
  if (index < 0)
    throw std::out_of_range(fmt::format("ScrollSnap: negative index {}", index));
  index_ = index;
}

void ScrollSnap::Start() {
  if (isAutoInitialize)
    Init();
}

void ScrollSnap::Init() {
  rt = &viewRect();
  // ResetItems does not measure this again, so Init has to run again after the view has moved on
  // the screen.
  centerX = ScreenX(*rt);
  if (Scale < 1.0f)
    throw std::invalid_argument("ScaleWidth <= 0 not allowed");
  StretchBackground();
  ResetItems();
}

void ScrollSnap::StretchBackground() {
  if (!scrollBG)
    return;
  engine::Canvas* canvas = rt->rootCanvas();
  float screenWidth =
      canvas ? canvas->canvasRect().width : static_cast<float>(engine::Screen::Get().width);
  scrollBG->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, screenWidth);
  scrollBG->SetSizeWithCurrentAnchors(engine::Axis::Vertical, rt->rect().height);
}

void ScrollSnap::ResetItems() {
  if (!rt)
    rt = &viewRect();
  // Items that stay would otherwise collect one more overlay with each reset.
  ClearOverlays();
  CollectItems();
  if (!items.empty() && index_ >= static_cast<int>(items.size()))
    index_ = static_cast<int>(items.size()) - 1;  // items went away
  for (std::size_t i = 0; i < items.size(); ++i)
    SetUpItem(i);
  horizontalPages = verticalPages = static_cast<int>(items.size());
  float w = rt->rect().width;
  // The distance between the centres of the enlarged item and its neighbour: the spacing, half the
  // view, and half a small item. With w = 900, Scale = 1.8 and spacing 20 that is 20 + 450 + 250 =
  // 720 canvas units, then converted to screen pixels because ScreenX measures in those.
  nextItemMaxDistance = (ContentSpacing() + w / 2.0f + (w / 2.0f) / Scale) * DistanceScale();
  if (content)
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);  // the jump needs the sizes
  // Relies on the page counts set above.
  targetPosition = FindSnapPosition(index_);
  JumpTo(targetPosition);
}

void ScrollSnap::ClearOverlays() {
  // An overlay sits under its item and may have gone with it, so the lifetime is tested before the
  // raw pointer is touched.
  for (std::size_t i = 0; i < disabledImgs.size(); ++i)
    if (!overlayLives_[i].expired() && !disabledImgs[i]->gameObject().isDestroyed())
      disabledImgs[i]->gameObject().scene().Destroy(disabledImgs[i]->gameObject());
  disabledImgs.clear();
  overlayLives_.clear();
}

bool ScrollSnap::ItemsGone() const {
  for (const auto& life : itemLives_)
    if (life.expired())
      return true;
  return false;
}

void ScrollSnap::CollectItems() {
  items.clear();
  itemLives_.clear();
  if (!content)
    return;
  for (engine::GameObject* child : content->gameObject().children())
    if (child->activeSelf() && !child->isDestroyed())
      if (auto* item = child->GetComponent<engine::RectTransform>()) {
        // Both lists grow together, so itemLives_[i] always speaks for items[i].
        items.push_back(item);
        itemLives_.push_back(child->lifetime());
      }
}

void ScrollSnap::SetUpItem(std::size_t i) {
  engine::RectTransform& item = *items[i];
  // Divided by Scale so that the centred item fills the view once enlarged: a 900 wide view at 1.8
  // gives 500, drawn as 900.
  Vector2 size = Vector2{rt->rect().width, rt->rect().height} / Scale;
  item.SetSizeWithCurrentAnchors(engine::Axis::Horizontal, size.x);
  item.SetSizeWithCurrentAnchors(engine::Axis::Vertical, size.y);
  item.SetPivot(ItemPivot);
  float scale = static_cast<int>(i) == index_ ? Scale : 1.0f;
  item.transform().SetLocalScale({scale, scale, 1.0f});
  engine::Image& overlay = overlayTemplate(item.gameObject());
  overlay.SetSprite(disabledSprite);
  overlay.type = engine::Image::Type::Sliced;
  overlay.SetColor(DisabledColor);
  disabledImgs.push_back(&overlay);
  overlayLives_.push_back(overlay.gameObject().lifetime());
}

// With a reference height of 1080 on a screen 2160 pixels high, one canvas unit counts as 2
// pixels.
float ScrollSnap::DistanceScale() const {
  engine::CanvasScaler* scaler = canvasScaler;
  if (!scaler)
    if (engine::Canvas* canvas = rt->rootCanvas())
      scaler = canvas->GetComponent<engine::CanvasScaler>();
  if (!scaler || scaler->referenceResolution.y <= 0.0f)
    return 1.0f;  // canvas units are pixels
  return static_cast<float>(engine::Screen::Get().height) / scaler->referenceResolution.y;
}

float ScrollSnap::ContentSpacing() const {
  if (!content)
    return 0.0f;
  auto* row = content->GetComponent<engine::HorizontalLayoutGroup>();
  return row ? row->spacing : 0.0f;
}

engine::Vector2 ScrollSnap::FindSnapPosition(int index) const {
  Vector2 current = normalizedPosition();
  return {horizontal ? SnapOn(horizontalPages, index) : current.x,
          vertical ? SnapOn(verticalPages, index) : current.y};
}

void ScrollSnap::JumpTo(Vector2 position) {
  if (horizontal)
    SetHorizontalNormalizedPosition(position.x);
  if (vertical)
    SetVerticalNormalizedPosition(position.y);
}

void ScrollSnap::Update() {
  // Comes first because the steps below dereference the raw item pointers.
  if (ItemsGone())
    ResetItems();  // an item was destroyed under us
  if (items.empty())
    return;
  if (isBeingInertia)
    EndInertiaBelowGrip();
  if (!isBeingInertia && !isDrag)
    GlideToTarget();
  ScaleItemsAndFindIndex();
}

void ScrollSnap::EndInertiaBelowGrip() {
  // index_ normally holds the item the previous frame's scan found nearest, so the view settles on
  // the item it has coasted to.
  if (velocity().Magnitude() >= grip)
    return;
  isBeingInertia = false;
  StopMovement();  // what is left of the fling would pull against the glide
  targetPosition = FindSnapPosition(index_);
}

void ScrollSnap::GlideToTarget() {
  Vector2 position = normalizedPosition();
  if ((position - targetPosition).SqrMagnitude() < 1e-10f)
    return;
  // The share of the remaining way covered this frame: smooth 15 at 1/60 s gives 0.25, so the
  // glide slows as it closes in. The clamp keeps a long frame from overshooting the target.
  float fraction =
      engine::mathf::Clamp01(smooth * static_cast<float>(engine::Time::Get().deltaTime()));
  JumpTo(position + (targetPosition - position) * fraction);
}

// Turns each item's distance from the centre into t, 0 at the centre and 1 at nextItemMaxDistance
// or beyond. With Scale 1.8 and a DisabledColor alpha of 0.5, t = 0.5 gives scale 1.4 and overlay
// alpha 0.25.
void ScrollSnap::ScaleItemsAndFindIndex() {
  int nearest = -1;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < items.size(); ++i) {
    float d = std::fabs(centerX - ScreenX(*items[i]));
    // Without a positive range there is nothing to divide by, so only an item exactly at the
    // centre counts as centred.
    float t = nextItemMaxDistance > 0.0f ? engine::mathf::Clamp01(d / nextItemMaxDistance)
                                         : (d > 0.0f ? 1.0f : 0.0f);
    float scale = (1.0f - t) * AdditionalScale() + 1.0f;
    items[i]->transform().SetLocalScale({scale, scale, 1.0f});
    if (i < disabledImgs.size() && !overlayLives_[i].expired()) {
      engine::Color color = DisabledColor;
      color.a = t * DisabledColor.a;
      disabledImgs[i]->SetColor(color);
    }
    // The strict comparison lets the earlier item win a tie.
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = static_cast<int>(i);
    }
  }
  if (nearest >= 0 && nearest != index_) {
    // The assignment follows the callback, so a SetIndex made inside the handler is overwritten.
    if (OnIndexChanged)
      OnIndexChanged(nearest);
    index_ = nearest;
  }
  if (content)
    engine::LayoutRebuilder::MarkLayoutForRebuild(*content);
}

void ScrollSnap::OnBeginDrag(engine::PointerEventData& data) {
  ScrollRect::OnBeginDrag(data);
  isDrag = true;
}

void ScrollSnap::OnEndDrag(engine::PointerEventData& data) {
  ScrollRect::OnEndDrag(data);
  isDrag = false;
  // Set after a slow release too; the next Update then finds the speed below grip and snaps
  // straight away.
  isBeingInertia = true;
}
