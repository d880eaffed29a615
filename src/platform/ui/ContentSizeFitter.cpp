/*
 * Sets its own RectTransform, one axis per call, to the minimum or preferred size LayoutSizesOf
 * reports.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/GameObject.h"

namespace engine {

void ContentSizeFitter::SetLayout(Axis axis) {
  FitMode fit = axis == Axis::Horizontal ? horizontalFit : verticalFit;
  auto* rt = GetComponent<RectTransform>();
  // An unconstrained axis keeps the size it has.
  if (fit == FitMode::Unconstrained || !rt)
    return;
  LayoutSizes sizes = LayoutSizesOf(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis, fit == FitMode::MinSize ? sizes.min : sizes.preferred);
}

std::vector<float> ContentSizeFitter::SettingsKey() const {
  return {static_cast<float>(horizontalFit), static_cast<float>(verticalFit)};
}

}  // namespace engine
