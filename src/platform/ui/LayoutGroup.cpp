/*
 * Gives layout groups the steps they share: collecting children, turning alignment into an offset
 * and writing a child's rect. CollectChildren refills the list that children() returns, so later
 * passes see the children as they were at the last collection.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

RectTransform& LayoutGroup::rectTransform() const {
  // Dereferenced unchecked, so a group must sit on an object with a RectTransform.
  return *GetComponent<RectTransform>();
}

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
  children_.clear();
  for (GameObject* child : gameObject().children())
    if (auto* rt = child->GetComponent<RectTransform>(); rt && TakesPartInLayout(*rt))
      children_.push_back(rt);
  return children_;
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
  // Depends on TextAnchor listing three columns per row, top row first: MiddleRight is 5, giving
  // 1.0 across and 0.5 down.
  int index = static_cast<int>(childAlignment);
  return axis == Axis::Horizontal ? static_cast<float>(index % 3) * 0.5f
                                  : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::size(Axis axis) const {
  Rect r = rectTransform().rect();
  return axis == Axis::Horizontal ? r.width : r.height;
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpace) const {
  bool horizontal = axis == Axis::Horizontal;
  float required = requiredSpace + (horizontal ? padding.horizontal() : padding.vertical());
  float surplus = size(axis) - required;
  // For 300 of width, padding 10 on both sides and content of 200, the surplus is 80, and centring
  // starts at 10 + 40 = 50.
  return (horizontal ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size) {
  Vector2 sizeDelta = child.sizeDelta();
  Vector2 anchored = child.anchoredPosition();
  Vector2 pivot = child.pivot();
  if (axis == Axis::Horizontal) {
    sizeDelta.x = size;
    anchored.x = position + size * pivot.x;
  } else {
    sizeDelta.y = size;
    // Positions count down from the top while y points up, hence the signs: position 10, size 40
    // and a pivot of 0.5 give -30.
    anchored.y = -position - size * (1.0f - pivot.y);
  }
  child.SetRect({0, 1}, {0, 1}, anchored, sizeDelta);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position) {
  Vector2 sizeDelta = child.sizeDelta();
  SetChildAlongAxis(child, axis, position, axis == Axis::Horizontal ? sizeDelta.x : sizeDelta.y);
}

std::vector<float> LayoutGroup::SettingsKey() const {
  return {padding.left, padding.right, padding.top, padding.bottom,
          static_cast<float>(childAlignment)};
}

}  // namespace engine
