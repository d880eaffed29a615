// Test helper: the online draws answer from a script while it lives.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "online/OnlineRandom.h"

class ForcedDraws {
 public:
  // Each draw records its range and answers the next scripted offset from the range's
  // minimum (the minimum itself once the script is used up). A new player's seed, which every
  // default status record draws, answers its minimum and leaves the script alone.
  explicit ForcedDraws(std::deque<int> offsets = {}) : offsets_(std::move(offsets)) {
    OnlineRandom::SetDraw([this](int min, int maxExclusive) {
      ranges.emplace_back(min, maxExclusive);
      int offset = 0;
      if (std::pair(min, maxExclusive) != NEW_PLAYER_SEEDS && !offsets_.empty()) {
        offset = offsets_.front();
        offsets_.pop_front();
      }
      return min + offset;
    });
  }
  ~ForcedDraws() { OnlineRandom::SetDraw({}); }
  ForcedDraws(const ForcedDraws&) = delete;
  ForcedDraws& operator=(const ForcedDraws&) = delete;

  static constexpr std::pair<int, int> NEW_PLAYER_SEEDS{1, 11};
  std::vector<std::pair<int, int>> ranges;

 private:
  std::deque<int> offsets_;
};
