// `siege sim`: one battle headless; prints its result as one JSON line on standard output.
#pragma once

#include <string>

#include "battle/plan/SimInputs.h"

struct SimOptions {
  SimInputs inputs;
  std::string dataDir;
  std::string server;
};

// Returns 0 for a finished battle, 2 with a one-line message on standard error when the input
// is bad or the battle cannot be fought.
int RunSim(const SimOptions& options);
