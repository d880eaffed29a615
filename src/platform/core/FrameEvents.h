// Frame-driven streams: every frame, every physics tick, timers and intervals on the game clocks.
#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Subject.h"

namespace engine {

// The clock a timer counts on: game time (follows the time scale) or unscaled time.
enum class TimerClock { Game, Unscaled };

// The engine system behind the frame-driven streams. Its streams emit the frame count
// (after the components' Update and LateUpdate) and the tick count (after FixedUpdate).
class FrameEvents : public EngineSystem {
 public:
  explicit FrameEvents(const Time& time = Engine::Current().time()) : time_(&time) {}

  void FixedStep() override { fixedUpdates_.OnNext(time_->fixedStepCount()); }
  void FrameUpdate() override { updates_.OnNext(time_->frameCount()); }
  void LateFrame() override { lateUpdates_.OnNext(time_->frameCount()); }

  Observable<std::int64_t> updates() const { return updates_; }
  Observable<std::int64_t> fixedUpdates() const { return fixedUpdates_; }
  Observable<std::int64_t> lateUpdates() const { return lateUpdates_; }
  double Now(TimerClock clock) const;

 private:
  const Time* time_;
  Subject<std::int64_t> updates_;
  Subject<std::int64_t> fixedUpdates_;
  Subject<std::int64_t> lateUpdates_;
};

// Streams of the running engine's FrameEvents. Subscribing throws std::logic_error when the
// system is not installed.
Observable<std::int64_t> EveryUpdate();
Observable<std::int64_t> EveryFixedUpdate();
Observable<std::int64_t> EveryLateUpdate();
// Emits 0 on the first frame at least `seconds` after subscribing, then completes.
Observable<std::int64_t> Timer(double seconds, TimerClock clock = TimerClock::Game);
// Emits 0, 1, 2, ... each time another `seconds` have passed since subscribing (all that fell
// due within a frame, in that frame). Throws std::invalid_argument unless `seconds` > 0.
Observable<std::int64_t> Interval(double seconds, TimerClock clock = TimerClock::Game);

}  // namespace engine
