// Children in a row or a column, with spacing, optional size control and expansion.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace engine {

// Holds the settings shared by rows and columns; the two subclasses differ only in the direction
// they pass to the constructor. The settings are public and can be changed directly, so each one
// also has to appear in SettingsKey for the change to trigger a new layout.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  void CalculateLayoutInput(Axis axis) override;
  void SetLayout(Axis axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  std::vector<float> SettingsKey() const override;

 private:
  // The axis the children are not stacked along: Horizontal for a column, Vertical for a row.
  bool IsCrossAxis(Axis axis) const { return vertical_ != (axis == Axis::Vertical); }
  LayoutSizes ChildSizes(const RectTransform& child, Axis axis) const;
  void SetCrossAxis(Axis axis);
  void SetMainAxis(Axis axis);

  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
