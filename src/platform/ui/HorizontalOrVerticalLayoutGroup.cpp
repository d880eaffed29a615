/*
 * Lays children out one after another along a main axis and aligns each separately on the cross
 * axis. CalculateLayoutInput collects the children and stores the group's total sizes; SetLayout
 * then compares those totals with the real size of the node and shares out the difference. Both
 * steps take a child's sizes from ChildSizes, so the totals and the placement agree. SetLayout
 * depends on the child list and totals of an earlier CalculateLayoutInput for the same axis.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine {

namespace {
float On(Vector2 v, Axis axis) {
  return axis == Axis::Horizontal ? v.x : v.y;
}
}  // namespace

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                        Axis axis) const {
  bool horizontal = axis == Axis::Horizontal;
  bool control = horizontal ? childControlWidth : childControlHeight;
  bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes sizes;
  if (control) {
    sizes = LayoutSizesOf(child, axis);
  } else {
    // A child the group does not control asks for exactly its present size, so min and preferred
    // are equal and squeezing cannot change its slot.
    sizes.min = On(child.sizeDelta(), axis);
    sizes.preferred = sizes.min;
  }
  // Forced expansion gives every child a share of spare room, even one that asks for none; an
  // uncontrolled child gets a larger slot but keeps its size.
  if (expand)
    sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(Axis axis) {
  const auto& kids = CollectChildren();
  float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
  LayoutSizes total{pad, pad, 0.0f};
  bool cross = IsCrossAxis(axis);
  for (const RectTransform* child : kids) {
    LayoutSizes s = ChildSizes(*child, axis);
    if (cross) {
      // Across the axis the children do not add up: the largest one decides, with padding around
      // it.
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + spacing;
      total.preferred += s.preferred + spacing;
      total.flexible += s.flexible;
    }
  }
  // The loop added a spacing per child, one more than there are gaps: three children with spacing
  // 10 need 20, not 30. Without children there is none to take back.
  if (!cross && !kids.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.min, total.preferred);
  SetLayoutInput(total, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(Axis axis) {
  if (IsCrossAxis(axis))
    SetCrossAxis(axis);
  else
    SetMainAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::SetCrossAxis(Axis axis) {
  bool horizontal = axis == Axis::Horizontal;
  bool control = horizontal ? childControlWidth : childControlHeight;
  float full = size(axis);
  float inner = full - (horizontal ? padding.horizontal() : padding.vertical());
  for (RectTransform* child : children()) {
    LayoutSizes s = ChildSizes(*child, axis);
    float required = std::clamp(inner, s.min, s.flexible > 0.0f ? full : s.preferred);
    float start = StartOffset(axis, required);
    if (control) {
      SetChildAlongAxis(*child, axis, start, required);
    } else {
      // The child keeps its size and is aligned inside its slot: 40 in a slot of 100, centred,
      // moves in by 30.
      float inCell = (required - On(child->sizeDelta(), axis)) * AlignmentOnAxis(axis);
      SetChildAlongAxis(*child, axis, start + inCell);
    }
  }
}

void HorizontalOrVerticalLayoutGroup::SetMainAxis(Axis axis) {
  bool horizontal = axis == Axis::Horizontal;
  bool control = horizontal ? childControlWidth : childControlHeight;
  LayoutSizes total = sizes(axis);
  float full = size(axis);
  float pos = horizontal ? padding.left : padding.top;
  float flexibleMultiplier = 0.0f;
  float surplus = full - total.preferred;
  if (surplus > 0.0f) {
    // With no flexible child the spare room stays empty and alignment decides where the block
    // starts. Otherwise it is divided per flexible unit: 300 available, 200 preferred and a
    // flexible total of 2 give 50 each.
    if (total.flexible == 0.0f)
      pos = StartOffset(axis,
                        total.preferred - (horizontal ? padding.horizontal() : padding.vertical()));
    else
      flexibleMultiplier = surplus / total.flexible;
  }
  float minToPreferred = 0.0f;
  // How far children grow from min towards preferred: with totals 100 and 200 and 150 available it
  // is 0.5. Equal totals are left out, as they would divide by zero.
  if (total.min != total.preferred)
    minToPreferred = mathf::Clamp01((full - total.min) / (total.preferred - total.min));
  // Reversed in a copy, so the collected list keeps its order for later passes.
  std::vector<RectTransform*> order = children();
  if (reverseArrangement)
    std::reverse(order.begin(), order.end());
  for (RectTransform* child : order) {
    LayoutSizes s = ChildSizes(*child, axis);
    float childSize =
        mathf::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float inCell = (childSize - On(child->sizeDelta(), axis)) * AlignmentOnAxis(axis);
      SetChildAlongAxis(*child, axis, pos + inCell);
    }
    pos += childSize + spacing;
  }
}

std::vector<float> HorizontalOrVerticalLayoutGroup::SettingsKey() const {
  std::vector<float> key = LayoutGroup::SettingsKey();
  for (bool flag : {childControlWidth, childControlHeight, childForceExpandWidth,
                    childForceExpandHeight, reverseArrangement})
    key.push_back(flag ? 1.0f : 0.0f);
  key.push_back(spacing);
  return key;
}

}  // namespace engine
