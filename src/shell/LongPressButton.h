// Press and hold on a button: after longPressSpan it ticks every increaseSpan while held and
// enabled; letting go without a drag reports the release.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Disposable.h"
#include "platform/core/Subject.h"
#include "platform/core/Unit.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Button;
}

class LongPressButton : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  engine::Button* btnItem = nullptr;  // the Button on this object unless set
  double longPressSpan = 1.0;         // seconds held before the first tick
  double increaseSpan = 0.1;          // seconds between ticks

  engine::Subject<engine::Unit> OnIntervalTx;   // each repeat tick
  engine::Subject<engine::Unit> OnPointerUpTx;  // each release that was not a drag

  // The button is interactable and its object active.
  bool IsEnabled() const;

  // Throws std::logic_error when there is no button to sit on.
  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  void CancelTimers();
  void StartRepeating();
  void Tick();

  engine::Disposable holdTimer_;
  engine::Disposable repeatTimer_;
};
