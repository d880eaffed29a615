// Pans the main camera by dragging over its surface, keeping the view inside optional bounds.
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

  void Awake() override;
  void OnDrag(engine::PointerEventData& data) override;
  // Moves the camera by a pointer movement in pixels; the half view is measured again first, as
  // the zoom may have changed it.
  void Pan(engine::Vector2 pointerDelta);

  float halfScreenWidth() const { return halfScreenWidth_; }
  float halfScreenHeight() const { return halfScreenHeight_; }

 private:
  void MeasureScreen(const engine::Camera& camera);
  static float Clamp(float value, std::optional<float> min, std::optional<float> max, float half);

  float halfScreenWidth_ = 0.0f;
  float halfScreenHeight_ = 0.0f;
};
