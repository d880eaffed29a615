// The block ids a stored fortress may hold: the ordinary blocks and the weapon blocks the game
// registers. A test checks this list against the game's block registry.
#pragma once

#include <algorithm>
#include <array>

namespace backend {

inline constexpr std::array<int, 17> kKnownBlockIds = {
    3,    4,    5,    6,    7,    8,    9,    10,   11,  // sand .. gel
    1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,      // cannon .. magnet
};

inline bool IsKnownBlockId(long long id) {
  return std::ranges::binary_search(kKnownBlockIds, id);
}

}  // namespace backend
