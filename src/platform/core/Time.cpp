#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

Time& Time::Get() { return Engine::Current().time(); }

void Time::BeginFrame(double realDelta, double realtime) {
  realtime_ = realtime;
  unscaledDeltaTime_ = std::clamp(realDelta, 0.0, kMaximumDeltaTime);
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

bool Time::FixedStepDue() const {
  // Ticks are counted, not summed, so 50 of them fill exactly one second of game time.
  constexpr double kSlack = 1e-9;
  return static_cast<double>(fixedSteps_ + 1) * kFixedDeltaTime <= time_ + kSlack;
}

}  // namespace engine
