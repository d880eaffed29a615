// The one generator behind the online mode's draws (matchmaking seeds and strategy, a new
// player's seed, RandomOrDefault). Seeded from the clock once; tests put in their own draws.
#pragma once

#include <functional>

class OnlineRandom {
 public:
  // Uniform in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);

  // Replaces the draws (empty: the clock-seeded generator again). Main thread only.
  using Draw = std::function<int(int min, int maxExclusive)>;
  static void SetDraw(Draw draw);
};
