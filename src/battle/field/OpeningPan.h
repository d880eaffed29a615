// The battle's opening: the camera starts on the enemy fortress and its Crystal, then pans to the
// start view. It sits on a full-screen overlay that shows the goal; a press on it skips to the
// end, and nothing under it (no launch, no drag) takes presses while the pan runs. Only the
// camera moves: the battle is ready and its clock runs as without it. A battle that ends during
// the pan ends it.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class DragCamera;

class OpeningPan : public engine::Component, public engine::IPointerDownHandler {
 public:
  // Seconds on the fortress (the cover lifts during the first half second), then of the pan.
  static constexpr float HOLD = 1.2f;
  static constexpr float DURATION = 2.0f;

  explicit OpeningPan(DragCamera& dragCamera) : dragCamera_(dragCamera) {}

  // Shows the overlay and moves the camera to the leftmost view its bounds allow; the pan ends
  // where the camera is now.
  void Play();
  // The camera at the start view, the overlay gone.
  void Skip();
  bool isPlaying() const { return playing_; }
  float startX() const { return startX_; }

  void Update() override;
  void OnPointerDown(engine::PointerEventData& data) override;

 private:
  void Finish();

  DragCamera& dragCamera_;
  bool playing_ = false;
  float fromX_ = 0.0f;
  float startX_ = 0.0f;
  float elapsed_ = 0.0f;
};
