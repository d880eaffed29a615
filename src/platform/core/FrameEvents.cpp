#include "platform/core/FrameEvents.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace engine {

namespace {

// Frame times are sums of deltas; a due time within this of "now" counts as reached.
constexpr double kDueSlack = 1e-9;

FrameEvents& RunningFrameEvents() {
  return Engine::Current().GetSystem<FrameEvents>();
}

template <class Pick>
Observable<std::int64_t> FromFrameEvents(Pick pick) {
  return Observable<std::int64_t>([pick](Observer<std::int64_t> out) {
    return pick(RunningFrameEvents()).Subscribe(std::move(out));
  });
}

// Emits at start + first + k * period for k = 0, 1, ...; only once, then completes, without a
// period. Checked once per frame.
Observable<std::int64_t> DueTimes(double first, std::optional<double> period, TimerClock clock) {
  return Observable<std::int64_t>([=](Observer<std::int64_t> out) {
    FrameEvents& events = RunningFrameEvents();
    struct State {
      detail::UpstreamSlot frames;
      double firstDue;
      std::int64_t emitted = 0;
    };
    auto state = std::make_shared<State>(State{{}, events.Now(clock) + first});
    auto dueAt = [state, period](std::int64_t k) {
      return state->firstDue + static_cast<double>(k) * period.value_or(0.0);
    };
    // The frame stream emits only while `events` lives, so the pointer is valid inside it.
    auto onFrame = [state, out, dueAt, period, clock, events = &events](std::int64_t) {
      const double now = events->Now(clock);
      while (!state->frames.released() && dueAt(state->emitted) <= now + kDueSlack) {
        out.Next(state->emitted++);
        if (period || state->frames.released())
          continue;
        state->frames.Release();
        out.Completed();
      }
    };
    state->frames.Set(events.updates().Subscribe(onFrame));
    return Disposable([state] { state->frames.Release(); });
  });
}

}  // namespace

double FrameEvents::Now(TimerClock clock) const {
  return clock == TimerClock::Game ? time_->time() : time_->unscaledTime();
}

Observable<std::int64_t> EveryUpdate() {
  return FromFrameEvents([](const FrameEvents& e) { return e.updates(); });
}

Observable<std::int64_t> EveryFixedUpdate() {
  return FromFrameEvents([](const FrameEvents& e) { return e.fixedUpdates(); });
}

Observable<std::int64_t> EveryLateUpdate() {
  return FromFrameEvents([](const FrameEvents& e) { return e.lateUpdates(); });
}

Observable<std::int64_t> Timer(double seconds, TimerClock clock) {
  return DueTimes(seconds > 0.0 ? seconds : 0.0, std::nullopt, clock);
}

Observable<std::int64_t> Interval(double seconds, TimerClock clock) {
  if (!(seconds > 0.0) || !std::isfinite(seconds))
    throw std::invalid_argument(
        fmt::format("Interval: period must be a positive number of seconds, got {}", seconds));
  return DueTimes(seconds, seconds, clock);
}

}  // namespace engine
