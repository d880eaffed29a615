/*
 * Fits the spawn panel to the screen once, at Start. The screen, canvas and camera sizes go into
 * CalcInsets, which only computes, and Start then applies the result to the row's padding and the
 * panel's height.
 */
#include "battle/spawn/SafeAreaSpawnPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RectTransform.h"

SafeAreaSpawnPanel::Insets SafeAreaSpawnPanel::CalcInsets(engine::Rect safeArea, float screenWidth,
                                                          float canvasHeight,
                                                          float orthographicSize, float rootHeight,
                                                          float maxOrthographicSizeY) {
  // Canvas height 1080 and orthographic size 5 give 108 per world unit, or 216 at a largest size
  // of 2. A panel 180 high leaves 36, so an unsafe bottom of 50 is cut to 36. A panel 250 high
  // gives -34, which is raised to 0 because std::clamp needs its upper bound not below the lower.
  float highest = canvasHeight / (2.0f * orthographicSize) * maxOrthographicSizeY - rootHeight;
  float bottom = std::clamp(safeArea.y, 0.0f, std::max(highest, 0.0f));
  // The sides round up to cover the unsafe edge fully, 44.2 becoming 45; the bottom rounds down to
  // stay within its limit.
  return {
      .left = static_cast<int>(std::ceil(safeArea.x)),
      .bottom = static_cast<int>(std::floor(bottom)),
      .right = static_cast<int>(std::ceil(screenWidth - safeArea.xMax())),
  };
}

SafeAreaSpawnPanel::SafeAreaSpawnPanel(engine::RectTransform& rootRt,
                                       engine::HorizontalOrVerticalLayoutGroup& layoutGroup,
                                       float maxOrthographicSizeY)
    : rootRt_(&rootRt), layoutGroup_(&layoutGroup), maxOrthographicSizeY_(maxOrthographicSizeY) {}

void SafeAreaSpawnPanel::Start() {
  const engine::Screen& screen = engine::Screen::Get();
  auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  auto* canvasRect = canvas ? canvas->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  engine::Camera* camera = engine::Camera::main();
  // Without a canvas rect or a main camera the layout stays as it was.
  if (!canvasRect || !camera)
    return;
  Insets insets =
      CalcInsets(screen.safeArea, static_cast<float>(screen.width), canvasRect->rect().height,
                 camera->orthographicSize(), rootRt_->rect().height, maxOrthographicSizeY_);
  engine::RectOffset& padding = layoutGroup_->padding;
  // The sides keep the larger value: padding 20 with inset 45 becomes 45, with inset 0 it stays
  // 20. The bottom padding is replaced instead.
  padding.left = std::max(padding.left, static_cast<float>(insets.left));
  padding.right = std::max(padding.right, static_cast<float>(insets.right));
  padding.bottom = static_cast<float>(insets.bottom);
  engine::Vector2 size = rootRt_->sizeDelta();
  // Adds to the current height, so running this twice would grow the panel twice.
  rootRt_->SetSizeDelta({size.x, size.y + static_cast<float>(insets.bottom)});
}
