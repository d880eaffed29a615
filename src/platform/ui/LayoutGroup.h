// The base of layout groups: padding, child alignment and the placing of one child.
#pragma once

#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/LayoutElement.h"

namespace engine {

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public LayoutComponent {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Bottom-up: the group's own sizes on `axis` from its children.
  virtual void CalculateLayoutInput(Axis axis) = 0;
  // Top-down: places and sizes the children on `axis`.
  virtual void SetLayout(Axis axis) = 0;
  LayoutSizes sizes(Axis axis) const { return sizes_[Index(axis)]; }

 protected:
  static int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
  RectTransform& rectTransform() const;
  // The active children that take part in layout, in order.
  const std::vector<RectTransform*>& CollectChildren();
  const std::vector<RectTransform*>& children() const { return children_; }
  void SetLayoutInput(LayoutSizes sizes, Axis axis) { sizes_[Index(axis)] = sizes; }
  // 0 at the left or top, 1 at the right or bottom.
  float AlignmentOnAxis(Axis axis) const;
  // Where content of `requiredSpace` (padding excluded) starts from the left or top edge.
  float StartOffset(Axis axis, float requiredSpace) const;
  // Anchors the child at the top-left corner, `position` from the left or top edge.
  static void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size);
  static void SetChildAlongAxis(RectTransform& child, Axis axis, float position);
  float size(Axis axis) const;
  std::vector<float> SettingsKey() const override;

 private:
  std::vector<RectTransform*> children_;
  LayoutSizes sizes_[2];
};

}  // namespace engine
