// How long the current press has been held, and what a release now would launch.
#pragma once

class HoldGauge {
 public:
  // Held this long or longer, the unit flies.
  static constexpr float MAX_TIME = 0.7f;
  // The gauge shows only after this hold time.
  static constexpr float FLY_GAGE_HIDDEN_TIME = 0.2f;

  static bool IsGroundLaunch(float holdTime) { return holdTime < MAX_TIME; }

  void Start() {
    Reset();
    isHolding_ = true;
  }
  // Drops the press; a release after this launches nothing.
  void Reset() {
    currentTime_ = 0.0f;
    isHolding_ = false;
    isVisible_ = false;
  }
  // One frame of holding; the visibility is decided before the frame's time is added.
  void Tick(float deltaTime) {
    if (!isHolding_)
      return;
    isVisible_ = currentTime_ > FLY_GAGE_HIDDEN_TIME;
    currentTime_ += deltaTime;
  }

  bool IsHolding() const { return isHolding_; }
  float CurrentTime() const { return currentTime_; }
  bool IsVisible() const { return isHolding_ && isVisible_; }
  float Fill() const { return currentTime_ / MAX_TIME; }
  bool IsFly() const { return currentTime_ >= MAX_TIME; }
  bool IsGround() const { return IsGroundLaunch(currentTime_); }

 private:
  float currentTime_ = 0.0f;
  bool isHolding_ = false;
  bool isVisible_ = false;
};
