// What `siege sim` is asked to fight, as given on the command line, and its check: every file is
// read and validated here, so a bad input is refused before any battle starts.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "battle/plan/BattleSim.h"
#include "storage/prefs/StagePrefsDto.h"

struct SimInputs {
  // "L-W": a packaged stage.
  std::string stage{};
  // A fortress record, in place of a stage.
  std::string craftFile{};
  // A level record for the defender; without it the stage's, or every id at level 1.
  std::string enemyLevelsFile{};
  // A launch plan; without it the default plan.
  std::string planFile{};
  // A unit production record; without it the stored one, else the first-run stock.
  std::string productionFile{};
  std::uint32_t seed = 0;
};

// Input that cannot be fought; what() is one line naming the flag or the file.
class SimInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "2-7" → level 2, wave 7; nullopt for anything else.
std::optional<StagePrefsDto> ParseStageLabel(std::string_view label);

// Throws SimInputError.
SimSetup ResolveSimInputs(const SimInputs& inputs);
