// The game's clocks: scaled game time, unscaled time, real time and the fixed physics tick.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  // The clocks of the running engine.
  static Time& Get();

  // Game time (scaled). Inside FixedUpdate these report the fixed tick's values.
  double time() const { return inFixedStep_ ? fixedTime() : time_; }
  double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  double fixedTime() const { return static_cast<double>(fixedSteps_) * kFixedDeltaTime; }
  double fixedDeltaTime() const { return kFixedDeltaTime; }
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Seconds since the engine started, from the platform's real clock (virtual when headless).
  double realtimeSinceStartup() const { return realtime_; }
  double timeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
  std::int64_t frameCount() const { return frameCount_; }
  std::int64_t fixedStepCount() const { return fixedSteps_; }
  bool inFixedTimeStep() const { return inFixedStep_; }

  // Loop bookkeeping, driven by the engine.
  void BeginFrame(double realDelta, double realtime);
  // True while another fixed tick is due within the frame's game time.
  bool FixedStepDue() const;
  void BeginFixedStep() { inFixedStep_ = true; }
  void EndFixedStep() {
    inFixedStep_ = false;
    ++fixedSteps_;
  }

 private:
  double time_ = 0.0;
  double deltaTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double realtime_ = 0.0;
  double timeScale_ = 1.0;
  std::int64_t frameCount_ = 0;
  std::int64_t fixedSteps_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
