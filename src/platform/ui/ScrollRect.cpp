/*
 * Moves a content node by changing its anchored position in answer to drags, wheel steps and a
 * per-frame update. These paths work out a wanted position and, depending on the movement type,
 * correct it with CalculateOffset, the distance back into range, before SetContentAnchoredPosition
 * applies it and notifies listeners. During a drag LateUpdate samples a velocity from the
 * content's movement; after the drag that velocity feeds the inertia or the spring.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

float& On(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float On(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// Unity's critically damped spring towards `target` (no speed limit).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), staying between 0 and 1 even for a long frame, so the spring cannot blow
  // up.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or crossed the target from either side; it then rests there instead
  // of oscillating.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    speed = 0.0f;
  }
  return output;
}

// How far an over-stretched content follows the pointer: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f)
    return 0.0f;
  // A stretch of 200 over a view of 110 gives (1 - 1/2) * 110 = 55. The result approaches the view
  // size but does not reach it.
  float magnitude =
      (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
  return overStretching < 0.0f ? -magnitude : magnitude;
}

}  // namespace

RectTransform& ScrollRect::viewRect() const {
  // Without a viewport, this object must have a RectTransform of its own.
  return viewport ? *viewport : *GetComponent<RectTransform>();
}

bool ScrollRect::Usable() const {
  return isActiveAndEnabled() && content;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = viewRect().rect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform& viewNode = viewRect();
  // Starts inverted so that the first corner replaces both ends. Going through the corners takes
  // the content's scale and rotation into account.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (Vector2 corner : content->worldCorners()) {
    Vector2 p = viewNode.ScreenToLocal(corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Bounds view = ViewBounds();
  Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = On(view.size(), axis) - On(b.size(), axis);
    if (excess <= 0.0f)
      continue;
    // Content 100 high in a view of 300 with pivot y 1 gets all 200 added below, so its top is
    // what aligns with the view's top.
    On(b.min, axis) -= excess * On(pivot, axis);
    On(b.max, axis) += excess * (1.0f - On(pivot, axis));
  }
  return b;
}

// The delta is a move not yet applied; the result is what must be added to that move to bring the
// content back, and stays zero on a disabled axis.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted || !content)
    return offset;
  Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis])
      continue;
    float min = On(c.min, axis) + On(delta, axis);
    float max = On(c.max, axis) + On(delta, axis);
    // With a view of 0 to 300 and content from -150 to 250, the upper edge falls short and the
    // correction is +50. Since the content counts as at least view-sized, only one edge can be out
    // beyond rounding.
    float maxOffset = On(view.max, axis) - max;
    float minOffset = On(view.min, axis) - min;
    if (axis == 0) {
      if (minOffset < -0.001f)
        On(offset, axis) = minOffset;
      else if (maxOffset > 0.001f)
        On(offset, axis) = maxOffset;
    } else {
      if (maxOffset > 0.001f)
        On(offset, axis) = maxOffset;
      else if (minOffset < -0.001f)
        On(offset, axis) = minOffset;
    }
  }
  return offset;
}

Vector2 ScrollRect::LocalCursor(Vector2 screenPoint) const {
  return viewRect().ScreenToLocal(screenPoint);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  Vector2 current = content->anchoredPosition();
  // A disabled axis keeps its current value, so callers may pass both components unfiltered.
  if (!horizontal)
    position.x = current.x;
  if (!vertical)
    position.y = current.y;
  if (position == current)
    return;
  content->SetAnchoredPosition(position);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button == 0)
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != 0 || !Usable())
    return;
  // Measured in the viewport's space, which does not shift as the content moves.
  pointerStartCursor_ = LocalCursor(data.position);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != 0 || !Usable())
    return;
  // Computed from the drag's start rather than summed per event, so after overshooting an edge the
  // content lines up with the pointer again on the way back.
  Vector2 position = contentStartPosition_ + (LocalCursor(data.position) - pointerStartCursor_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vector2 viewSize = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis)
      if (On(offset, axis) != 0.0f)
        On(position, axis) -= RubberDelta(On(offset, axis), On(viewSize, axis));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == 0)
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!Usable())
    return;
  Vector2 delta = data.scrollDelta;
  delta.y *= -1.0f;  // the wheel away from the user shows what is above
  // A single-axis view follows the stronger wheel component, so a sideways wheel also moves a
  // vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y))
      delta.y = delta.x;
    delta.x = 0.0f;
  } else if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x))
      delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may be wheeled past its edge; LateUpdate then springs it back, with a tripled
  // smoothing time on the update that follows the wheel step.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
  scrolling_ = true;
}

void ScrollRect::LateUpdate() {
  if (!content)
    return;
  float dt = static_cast<float>(Time::Get().unscaledDeltaTime());
  // Also protects the division by dt in the velocity sample below.
  if (dt <= 0.0f)
    return;
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = On(velocity_, axis);
      if (movementType == MovementType::Elastic && On(offset, axis) != 0.0f) {
        float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
        On(position, axis) = SmoothDamp(On(position, axis), On(position, axis) + On(offset, axis),
                                        speed, smoothTime, dt);
        if (std::fabs(speed) < 1.0f)
          speed = 0.0f;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is 135 after one second. The cutoff below ends a decay that would otherwise go
        // on without reaching zero.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1.0f)
          speed = 0.0f;
        On(position, axis) += speed * dt;
      } else {
        speed = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia) {
    // A blend rather than the raw sample: at dt 0.02 the new value weighs 0.2. Holding the pointer
    // still therefore bleeds the speed off before release.
    Vector2 newVelocity = (content->anchoredPosition() - previousPosition_) / dt;
    velocity_ = velocity_ + (newVelocity - velocity_) * mathf::Clamp01(dt * 10.0f);
  }
  // Recorded outside drags too, so the first sample of a drag has a recent baseline.
  previousPosition_ = content->anchoredPosition();
  scrolling_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

float ScrollRect::NormalizedOn(int axis) const {
  if (!content)
    return 0.0f;
  Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  float hidden = On(c.size(), axis) - On(view.size(), axis);
  // With nothing hidden the division would be by about zero, so the answer is one end or the
  // other.
  if (hidden <= 0.001f)
    return On(view.min, axis) > On(c.min, axis) ? 1.0f : 0.0f;
  return (On(view.min, axis) - On(c.min, axis)) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
  return {NormalizedOn(0), NormalizedOn(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  // Each axis that moves raises its own event, so the first may be seen with y still at its old
  // value.
  SetNormalizedOn(0, position.x);
  SetNormalizedOn(1, position.y);
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
  if (!content)
    return;
  Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  float hidden = On(c.size(), axis) - On(view.size(), axis);
  // The inverse of NormalizedOn: with 300 hidden, value 1 puts the content's minimum 300 below the
  // view's. The value is not clamped.
  float wantedMin = On(view.min, axis) - value * hidden;
  Vector2 anchored = content->anchoredPosition();
  float shift = wantedMin - On(c.min, axis);
  if (std::fabs(shift) <= 0.01f)
    return;
  On(anchored, axis) += shift;
  content->SetAnchoredPosition(anchored);
  // Otherwise leftover inertia would carry the content away from the requested place.
  On(velocity_, axis) = 0.0f;
  onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
