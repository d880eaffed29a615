/*
 * Draws integers from a replaceable function if one is set, else from a generator created on first
 * use and kept for the whole process.
 */
#include "online/OnlineRandom.h"

#include <chrono>
#include <random>
#include <stdexcept>

namespace {

OnlineRandom::Draw& CustomDraw() {
  static OnlineRandom::Draw draw;
  return draw;
}

std::mt19937& ClockSeeded() {
  static std::mt19937 engine(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  return engine;
}

}  // namespace

int OnlineRandom::Range(int min, int maxExclusive) {
  if (maxExclusive <= min)
    return min;
  // Asked on each draw, so SetDraw takes effect at once.
  if (CustomDraw()) {
    int drawn = CustomDraw()(min, maxExclusive);
    if (drawn < min || drawn >= maxExclusive)
      throw std::logic_error("a replaced draw left its range");
    return drawn;
  }
  // This distribution includes its upper bound, hence the -1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(ClockSeeded());
}

void OnlineRandom::SetDraw(Draw draw) {
  CustomDraw() = std::move(draw);
}
