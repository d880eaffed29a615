// Dragging the catapult itself moves it up and down between the floor and the ceiling: the other
// height control beside the slider.
#pragma once

#include "battle/catapult/HeightRange.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Transform;
}

class DragCtpCtl : public engine::Component, public engine::IDragHandler {
 public:
  DragCtpCtl(engine::Transform& wallTopTfm, engine::Transform& wallBottomTfm);

  void Start() override;
  void OnDrag(engine::PointerEventData& data) override;

  float WORLD_MIN_Y() const { return range_.WORLD_MIN_Y; }
  float WORLD_MAX_Y() const { return range_.WORLD_MAX_Y; }

 private:
  engine::Transform* wallTopTfm_;
  engine::Transform* wallBottomTfm_;
  HeightRange range_;
};
