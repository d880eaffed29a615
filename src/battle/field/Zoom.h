// Zooms the main camera by a two-finger pinch (or the mouse wheel) within size limits, and never
// wider than the drag bounds of `bounds` when set (so the view stays on the field's backdrop);
// the UI ignores the pointer during a pinch.
#pragma once

#include "platform/core/Component.h"

class DragCamera;

class Zoom : public engine::Component {
 public:
  // Pinch distance one wheel step stands for, in pixels.
  static constexpr float WHEEL_STEP_PIXELS = 40.0f;

  float maxSize = 40.0f;
  float minSize = 4.0f;
  DragCamera* bounds = nullptr;

  void Update() override;
  // Changes the size as if the pinch distance grew by `pinchPixels`.
  void ApplyPinch(float pinchPixels);
  // The largest size allowed now: maxSize, or less when the bounds are narrower.
  float MaxSizeNow() const;

 private:
  static float TwoTouchPinch();
  static void SetUiEnabled(bool enabled);
};
