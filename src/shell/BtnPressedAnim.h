// Squeezes a button while it is pressed and lets it spring back when released.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ease.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Transform;
}

class BtnPressedAnim : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
 public:
  static constexpr float SCALE_F = 0.9f;

  // `target` null: the object's own transform.
  explicit BtnPressedAnim(engine::Transform* target = nullptr) : target(target) {}

  engine::Transform* target;
  engine::Vector3 from;  // the target's scale when created
  engine::Vector3 to;    // from × SCALE_F
  float durationDown = 0.2f;
  float durationUp = 0.6f;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  void ScaleTo(engine::Vector3 scale, float duration, engine::Ease ease);
};
