// The press-and-release surface over the battle view: a press aims the catapult, holding fills
// the fly gauge, the release launches the selected kind and a drag cancels the launch.
#pragma once

#include "battle/catapult/HoldGauge.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine
class CtpShootCtl;
class SpawnItemModel;

class TapShootCtl : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler {
 public:
  static constexpr float MAX_TIME = HoldGauge::MAX_TIME;
  static constexpr float FLY_GAGE_HIDDEN_TIME = HoldGauge::FLY_GAGE_HIDDEN_TIME;
  static constexpr engine::Color FLY_COLOR{1.0f, 0.92f, 0.016f, 1.0f};

  // The gauge and its image may be absent.
  TapShootCtl(CtpShootCtl& ctpShootCtl, engine::RectTransform* rtFlyGage, engine::Image* imgGage);

  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  // Drags reach OnBeginDrag only through a drag handler; moving itself changes nothing.
  void OnDrag(engine::PointerEventData&) override {}

  const HoldGauge& Gauge() const { return gauge_; }

 private:
  static bool IsReady();
  static SpawnItemModel* SelectedItem();
  // The world direction from the nose to a screen point.
  engine::Vector2 DirectionTo(engine::Vector2 screenPoint) const;
  void Aim(engine::Vector2 screenPoint);
  void Launch(engine::Vector2 screenPoint);
  void ResetGauge();
  void MoveGaugeTo(engine::Vector2 screenPoint);
  void SetGaugeVisible(bool visible);

  CtpShootCtl* ctpShootCtl_;
  engine::RectTransform* rtFlyGage_;
  engine::Image* imgGage_;
  engine::Color groundColor_{};
  HoldGauge gauge_;
};
