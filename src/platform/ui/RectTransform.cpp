/*
 * Turns anchors, pivot, size delta and anchored position into a node's rect and its matrix to
 * screen pixels. Rects and matrices are computed on demand by climbing the parents until a root
 * canvas, which takes its rect from the screen instead of its anchors. The result is also written
 * to the node's Transform, and the last written position is remembered, so a later move of the
 * Transform by other code reads back as a change of the anchored position. Setters that change
 * something sync the Transform through Changed and mark the layout.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine {

namespace {
constexpr Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 Min(const Rect& r) {
  return {r.x, r.y};
}
constexpr Vector2 Size(const Rect& r) {
  return {r.width, r.height};
}
float& On(Vector2& v, Axis axis) {
  return axis == Axis::Horizontal ? v.x : v.y;
}
float On(const Vector2& v, Axis axis) {
  return axis == Axis::Horizontal ? v.x : v.y;
}

// Looks at this object alone. A disabled or nested canvas gives null, so its node is then laid out
// by its anchors like an ordinary one.
Canvas* RootCanvasOn(const GameObject& object) {
  Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->enabled() && canvas->isRootCanvas() ? canvas : nullptr;
}

// The canvas rect is centred on its origin, so the origin moves to mid-screen: a 960-unit width at
// scale 2 gives a translation of 960 pixels.
Affine2D CanvasMatrix(const Canvas& canvas) {
  Rect r = canvas.canvasRect();
  float s = canvas.scaleFactor();
  return TranslateRotateScale({r.width * s / 2.0f, r.height * s / 2.0f}, 0.0f, {s, s});
}
}  // namespace

// Scale applies first, then the counter-clockwise rotation, then the translation. Zero degrees
// skips the trigonometry.
Affine2D TranslateRotateScale(Vector2 translation, float degrees, Vector2 scale) {
  Affine2D m;
  float cs = 1.0f;
  float sn = 0.0f;
  if (degrees != 0.0f) {
    cs = std::cos(degrees * mathf::kDeg2Rad);
    sn = std::sin(degrees * mathf::kDeg2Rad);
  }
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  m.tx = translation.x;
  m.ty = translation.y;
  return m;
}

Vector2 ApplyPoint(const Affine2D& m, Vector2 p) {
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

Vector2 RectTransform::anchoredPosition() const {
  if (!written_)
    return anchoredPosition_;
  // Written at x 100 with a stored 20, then moved to 130 by other code, the node reports 50.
  Vector2 local = transform().localPosition();
  return anchoredPosition_ + (local - writtenPosition_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Changed();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // The stored value alone can't prove that nothing changed: the Transform may have moved or the
  // parent been resized since the last write.
  if (v == anchoredPosition_ && SettledAt(v))
    return;
  anchoredPosition_ = v;
  written_ = false;  // the new value replaces any move of the Transform
  Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_ && SettledAt(anchoredPosition_))
    return;
  sizeDelta_ = v;
  Changed();
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Moves the lower-left edges and keeps the upper-right ones. With size 100, pivot 0.5 and
  // position 0, going from -50 to -30 gives offset 20, position 10 and size 80, so the other edge
  // stays at 50. The offset must be taken before sizeDelta_ changes, since offsetMin() reads it.
  Vector2 offset = v - offsetMin();
  Vector2 position = anchoredPosition() + Mul(offset, Vector2::One() - pivot_);
  sizeDelta_ -= offset;
  SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 position = anchoredPosition() + Mul(offset, pivot_);
  sizeDelta_ += offset;
  SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parentSize = Size(ParentRectNow());
  // The anchors already supply part of the size: for 500 in a parent of 800 with anchors 0.25 to
  // 0.75, the delta is 500 - 400 = 100.
  On(sizeDelta_, axis) = size - On(parentSize, axis) * On(anchorMax_ - anchorMin_, axis);
  Changed();
}

void RectTransform::SetAnchorsStretch(Vector2 offsetMin, Vector2 offsetMax) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = offsetMax - offsetMin;
  SetAnchoredPosition(offsetMin + Mul(sizeDelta_, pivot_));
}

void RectTransform::SetRect(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                            Vector2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  sizeDelta_ = sizeDelta;
  SetAnchoredPosition(anchoredPosition);
}

// The pivot moves to the anchor too, so anchor (1, 1) with position 0 puts the node's top-right
// corner on its parent's.
void RectTransform::SetAnchorsPoint(Vector2 anchor, Vector2 size, Vector2 position) {
  anchorMin_ = anchor;
  anchorMax_ = anchor;
  pivot_ = anchor;
  sizeDelta_ = size;
  SetAnchoredPosition(position);
}

// The origin of the result is the pivot: width 200 with pivot 0.25 spans -50 to 150.
Rect RectTransform::RectIn(const Rect& parentRect) const {
  Vector2 anchorSpan = Mul(anchorMax_ - anchorMin_, Size(parentRect));
  Vector2 size = anchorSpan + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point, in the parent's space, that the anchored position is measured from: the pivot's share
// of the way between the two anchors.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  Vector2 minPos = Min(parentRect) + Mul(anchorMin_, Size(parentRect));
  Vector2 maxPos = Min(parentRect) + Mul(anchorMax_, Size(parentRect));
  return minPos + Mul(maxPos - minPos, pivot_);
}

Affine2D RectTransform::LocalMatrixIn(const Rect& parentRect) const {
  Vector3 scale = transform().localScale();
  return TranslateRotateScale(AnchorReference(parentRect) + anchoredPosition(),
                              transform().localRotationZ(), {scale.x, scale.y});
}

void RectTransform::SyncTransform(const Rect& parentRect) {
  Vector2 position = AnchorReference(parentRect) + anchoredPosition();
  // Folds in any outside move of the Transform. This has to come before the writes below, because
  // anchoredPosition() compares the Transform with writtenPosition_.
  anchoredPosition_ = anchoredPosition();
  float z = transform().localPosition().z;
  transform().SetLocalPosition({position.x, position.y, z});
  writtenPosition_ = position;
  written_ = true;
}

RectTransform* RectTransform::parentRect() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled())
      found = c;
  // The climb doesn't stop at the first match, so the outermost enabled canvas wins.
  return found;
}

Rect RectTransform::ParentRectNow() const {
  RectTransform* parent = parentRect();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
  if (Canvas* canvas = RootCanvasOn(gameObject()))
    return canvas->canvasRect();
  return RectIn(ParentRectNow());
}

Affine2D RectTransform::localToScreen() const {
  if (Canvas* canvas = RootCanvasOn(gameObject()))
    return CanvasMatrix(*canvas);
  RectTransform* parent = parentRect();
  if (!parent)
    return LocalMatrixIn({});
  // The right-hand matrix applies first: node to parent, then parent to screen.
  return parent->localToScreen() * LocalMatrixIn(parent->rect());
}

std::array<Vector2, 4> RectTransform::worldCorners() const {
  Affine2D m = localToScreen();
  Rect r = rect();
  return {ApplyPoint(m, {r.x, r.y}), ApplyPoint(m, {r.x, r.yMax()}),
          ApplyPoint(m, {r.xMax(), r.yMax()}), ApplyPoint(m, {r.xMax(), r.y})};
}

Rect RectTransform::screenRect() const {
  return BoundsOf(localToScreen(), rect());
}

Rect BoundsOf(const Affine2D& m, const Rect& r) {
  Vector2 corners[] = {ApplyPoint(m, {r.x, r.y}), ApplyPoint(m, {r.x, r.yMax()}),
                       ApplyPoint(m, {r.xMax(), r.yMax()}), ApplyPoint(m, {r.xMax(), r.y})};
  Vector2 lo = corners[0];
  Vector2 hi = corners[0];
  // Rotation can make any corner the extreme one, so all four are compared.
  for (Vector2 p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
  return ApplyPoint(localToScreen().Inverse(), screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  // Testing in local space follows a rotated node's real outline, not its larger screenRect().
  return rect().Contains(ScreenToLocal(screenPoint));
}

// True when the Transform still stands where it was last written and that is where `position`
// belongs under the parent's present rect. Changed() doesn't sync a root canvas, so there the test
// is that no write is on record.
bool RectTransform::SettledAt(Vector2 position) const {
  if (RootCanvasOn(gameObject()))
    return !written_;
  if (!written_)
    return false;
  Vector3 local = transform().localPosition();
  return Vector2{local.x, local.y} == writtenPosition_ &&
         writtenPosition_ == AnchorReference(ParentRectNow()) + position;
}

void RectTransform::Changed() {
  if (!RootCanvasOn(gameObject()))
    SyncTransform(ParentRectNow());
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

}  // namespace engine
