// Resizes its own node to the size its content asks for (a layout group's or a text's).
#pragma once

#include "platform/ui/LayoutElement.h"

namespace engine {

class ContentSizeFitter : public LayoutComponent {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(Axis axis);

 protected:
  std::vector<float> SettingsKey() const override;
};

}  // namespace engine
