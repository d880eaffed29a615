/*
 * A press starts the hold timer, which on firing starts the repeat timer, and each repeat calls
 * Tick. The enabled state is checked again at every stage, so a button disabled while held stops
 * ticking. Release and OnDisable both end in CancelTimers.
 */
#include "shell/LongPressButton.h"

#include <fmt/format.h>
#include <stdexcept>

#include "platform/core/FrameEvents.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

bool LongPressButton::IsEnabled() const {
  return btnItem && btnItem->IsInteractable() && btnItem->gameObject().activeInHierarchy();
}

void LongPressButton::Awake() {
  if (!btnItem)
    btnItem = GetComponent<engine::Button>();
  if (!btnItem)
    throw std::logic_error(
        fmt::format("LongPressButton: no Button on \"{}\"", gameObject().name()));
}

void LongPressButton::OnDisable() {
  CancelTimers();
}

void LongPressButton::OnPointerDown(engine::PointerEventData&) {
  if (!IsEnabled())
    return;
  // A second press without a release starts the hold afresh.
  CancelTimers();
  holdTimer_ = engine::Timer(longPressSpan).Subscribe([this](const std::int64_t&) {
    if (IsEnabled())
      StartRepeating();
    else
      CancelTimers();
  });
}

void LongPressButton::OnPointerUp(engine::PointerEventData& data) {
  CancelTimers();
  // IsEnabled is not asked here, so a release is reported after repeat ticks too, or when the
  // button was disabled meanwhile.
  if (!data.dragging)
    OnPointerUpTx.OnNext(engine::Unit{});
}

void LongPressButton::CancelTimers() {
  holdTimer_.Dispose();
  repeatTimer_.Dispose();
}

void LongPressButton::StartRepeating() {
  repeatTimer_ = engine::Interval(increaseSpan).Subscribe([this](const std::int64_t&) { Tick(); });
}

void LongPressButton::Tick() {
  if (IsEnabled())
    OnIntervalTx.OnNext(engine::Unit{});
  else
    CancelTimers();
}
