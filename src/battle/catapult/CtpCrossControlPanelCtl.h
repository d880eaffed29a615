// The vertical slider that moves the catapult between the floor and the ceiling. The slider is
// anchored at the screen's bottom edge on an unscaled canvas, so its anchored y in pixels, above
// the view's bottom edge, converts straight to the catapult's world y. After the camera moves or
// zooms, the slider (and its track, when given) follows the catapult's height on the screen.
#pragma once

#include "battle/catapult/HeightRange.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class CtpCrossControlPanelCtl : public engine::Component, public engine::IDragHandler {
 public:
  CtpCrossControlPanelCtl(engine::Transform& ctp, engine::Transform& wallTopTfm,
                          engine::Transform& wallBottomTfm);

  // Optional: stretched over the slider's range of heights.
  engine::RectTransform* track = nullptr;

  void Start() override;
  void LateUpdate() override;
  void OnDrag(engine::PointerEventData& data) override;

  // World heights the catapult may take; read by the enemy AI.
  float WORLD_MIN_Y() const { return range_.WORLD_MIN_Y; }
  float WORLD_MAX_Y() const { return range_.WORLD_MAX_Y; }
  // The same heights in screen pixels.
  float MIN_Y() const { return minY_; }
  float MAX_Y() const { return maxY_; }

 private:
  // Moves the slider by `dy` pixels within its range, and the catapult with it.
  void MoveSliderBy(float dy);
  void MoveCatapult();
  // The slider's pixel range from the world range through the camera as it is now.
  void MeasureRange();
  void FollowCatapult();

  engine::Transform* ctp_;
  engine::Transform* wallTopTfm_;
  engine::Transform* wallBottomTfm_;
  engine::RectTransform* rect_ = nullptr;
  HeightRange range_;
  float minY_ = 0.0f;
  float maxY_ = 0.0f;
};
