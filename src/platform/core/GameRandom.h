// The game's one source of randomness. A battle seeds it before it starts, so the same seed
// plays the same battle; nothing in the game draws from any other generator.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class GameRandom {
 public:
  static void Seed(std::uint32_t seed) { Engine().seed(seed); }
  // Uniform in [min, max).
  static float Range(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(Engine());
  }
  // Uniform in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
      return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Engine());
  }

 private:
  static std::mt19937& Engine() {
    static std::mt19937 engine(0);
    return engine;
  }
};

}  // namespace engine
