// The game's music and fanfares as scores.
#pragma once

#include <vector>

#include "assets/sound/Score.h"

namespace sound {

// home and battle (loops), victory and defeat (once).
const std::vector<Score>& MusicScores();

}  // namespace sound
