// Layout sizes: what a node asks of the layout group that places it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A component whose public settings drive layout: a change is noticed in LateUpdate and the
// canvas is laid out again.
class LayoutComponent : public Component {
 public:
  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }
  void LateUpdate() override;

 protected:
  virtual std::vector<float> SettingsKey() const = 0;
  void MarkDirty() const;

 private:
  std::vector<float> applied_;
};

// Overrides the sizes the node's own content would give; a value below 0 leaves it alone.
class LayoutElement : public LayoutComponent {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

 protected:
  std::vector<float> SettingsKey() const override;
};

struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

// The node's sizes on `axis`: from its layout group, text or image, overridden by its
// LayoutElement; preferred is at least min.
LayoutSizes LayoutSizesOf(const RectTransform& rect, Axis axis);
// Whether a layout group places this child (active, not ignoring layout).
bool TakesPartInLayout(const RectTransform& rect);

}  // namespace engine
