// Pans the main camera by dragging over its surface, keeping the view inside optional bounds.
// A strip of the screen's right edge may be covered by the HUD: the view may reach that much
// past MaxX, so what the bounds frame stays clear of the strip. After a zoom the camera is
// brought back inside the bounds, and a world x that was in view left of the strip before the
// zoom (keepClearX, the catapult's right edge) is kept there.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Camera;
}

class DragCamera : public engine::Component, public engine::IDragHandler {
 public:
  bool isFixedY = false;
  std::optional<float> MinX;
  std::optional<float> MaxX;
  std::optional<float> MinY;
  std::optional<float> MaxY;
  // Screen pixels at the right edge under the HUD.
  float rightInsetPixels = 0.0f;
  std::optional<float> keepClearX;
  // A world height that keeps its place on the screen through a zoom (the floor, so the ground
  // stays just above the spawn panel); unset: the camera's y is kept.
  std::optional<float> zoomAnchorY;

  void Awake() override;
  void LateUpdate() override;
  void OnDrag(engine::PointerEventData& data) override;
  // Moves the camera by a pointer movement in pixels; the half view is measured again first, as
  // the zoom may have changed it.
  void Pan(engine::Vector2 pointerDelta);
  // Moves the camera to `x` (its y kept), as near as the bounds allow.
  void MoveTo(float x);
  // Puts the main camera at x, whatever the bounds.
  static void PlaceViewX(float x);
  // The camera x nearest `x` that keeps the view inside the bounds at the current zoom; the
  // middle of the bounds when the view is wider than them.
  float ClampX(float x) const;
  // The largest orthographic size whose view fits between MinX and MaxX (none without both).
  std::optional<float> MaxOrthographicSize(const engine::Camera& camera) const;

  float halfScreenWidth() const { return halfScreenWidth_; }
  float halfScreenHeight() const { return halfScreenHeight_; }
  // Drags seen so far.
  int dragCount() const { return dragCount_; }

 private:
  void MeasureScreen(const engine::Camera& camera);
  float RightInset(const engine::Camera& camera) const;
  float RightInset(const engine::Camera& camera, float orthographicSize) const;
  // Whether keepClearX is in view and left of the strip with the camera at `x`, `half` wide and
  // `inset` under the strip.
  bool IsClear(float x, float half, float inset) const;
  static float Clamp(float value, std::optional<float> min, std::optional<float> max, float half,
                     float maxInset = 0.0f);

  float halfScreenWidth_ = 0.0f;
  float halfScreenHeight_ = 0.0f;
  float measuredSize_ = 0.0f;
  int dragCount_ = 0;
};
