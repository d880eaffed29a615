/*
 * Holds a value within a range and mirrors it in the anchors of a fill and a handle. Pointer input
 * becomes a fraction of the track and passes through SetNormalizedValue and SetValue to Assign,
 * which constrains, stores and shows it; the change event fires only when the constrained value
 * differs.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Slider::SetRange(float min, float max) {
  if (min > max)
    throw std::invalid_argument("Slider: min " + std::to_string(min) + " is above max " +
                                std::to_string(max));
  min_ = min;
  max_ = max;
  SetValue(value_);
  // Needed even if the value stayed the same: 5 sits at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

float Slider::Constrained(float value) const {
  float v = mathf::Clamp(value, min_, max_);
  return wholeNumbers_ ? std::round(v) : v;
}

bool Slider::Assign(float value) {
  float v = Constrained(value);
  if (v == value_)
    return false;
  value_ = v;
  UpdateVisuals();
  return true;
}

void Slider::SetValue(float value) {
  if (Assign(value))
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  Assign(value);
}

float Slider::normalizedValue() const {
  return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(mathf::LerpUnclamped(min_, max_, mathf::Clamp01(t)));
}

bool Slider::Vertical() const {
  return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
}

bool Slider::Reversed() const {
  return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

void Slider::UpdateFromPointer(Vector2 screenPoint) {
  // Fill and handle are anchored within their parents, so measuring in the same rect makes the
  // handle land under the pointer.
  RectTransform* area = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                        : fillRect && fillRect->parentRect()   ? fillRect->parentRect()
                                                               : GetComponent<RectTransform>();
  if (!area)
    return;
  Rect r = area->rect();
  Vector2 local = area->ScreenToLocal(screenPoint);
  float length = Vertical() ? r.height : r.width;
  if (length <= 0.0f)
    return;
  // For a rect from -100 to 100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float t = Vertical() ? (local.y - r.y) / length : (local.x - r.x) / length;
  t = mathf::Clamp01(t);
  SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = Vertical() ? 1 : 0;
  auto withAxis = [axis](Vector2 v, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
  };
  if (fillRect) {
    // At t 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    Vector2 lo = withAxis({0, 0}, Reversed() ? 1.0f - t : 0.0f);
    Vector2 hi = withAxis({1, 1}, Reversed() ? 1.0f : t);
    fillRect->SetAnchors(lo, hi);
  }
  if (handleRect) {
    float at = Reversed() ? 1.0f - t : t;
    handleRect->SetAnchors(withAxis({0, 0}, at), withAxis({1, 1}, at));
  }
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  tracking_ = data.button == 0 && isActiveAndEnabled() && IsInteractable();
  if (tracking_)
    UpdateFromPointer(data.position);
}

void Slider::OnPointerUp(PointerEventData& data) {
  Selectable::OnPointerUp(data);
  // A release without an accepted press raises no event.
  if (!tracking_)
    return;
  tracking_ = false;
  onPointerUp.Invoke(value_);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
  // Checked again because the control may be disabled in mid-drag; tracking stays on, so the
  // release is still reported.
  if (tracking_ && isActiveAndEnabled() && IsInteractable())
    UpdateFromPointer(data.position);
}

}  // namespace engine
