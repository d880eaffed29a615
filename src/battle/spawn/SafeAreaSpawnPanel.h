// Keeps the spawn panel clear of the screen's notches and rounded corners: its row is padded by
// the unsafe left and right edges and the panel grows by the unsafe bottom.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class HorizontalOrVerticalLayoutGroup;
class RectTransform;
}  // namespace engine

class SafeAreaSpawnPanel : public engine::Component {
 public:
  // Screen pixels to keep free on each side.
  struct Insets {
    int left = 0;
    int bottom = 0;
    int right = 0;
    constexpr bool operator==(const Insets&) const = default;
  };

  // The bottom inset never exceeds what lifts the panel above the field at the largest zoom
  // (maxOrthographicSizeY) and is never negative.
  static Insets CalcInsets(engine::Rect safeArea, float screenWidth, float canvasHeight,
                           float orthographicSize, float rootHeight, float maxOrthographicSizeY);

  SafeAreaSpawnPanel(engine::RectTransform& rootRt,
                     engine::HorizontalOrVerticalLayoutGroup& layoutGroup,
                     float maxOrthographicSizeY = 2.0f);

  void Start() override;

 private:
  engine::RectTransform* rootRt_;
  engine::HorizontalOrVerticalLayoutGroup* layoutGroup_;
  float maxOrthographicSizeY_;
};
