// `siege data check`: validates the packaged data.
#pragma once

#include <string>

struct DataCheckOptions {
  std::string assets;  // the assets folder; empty: the one the game would use
  std::string dataDir;
  std::string server;
};

// Prints a summary and one line per problem; returns 0 when clean, 1 with problems,
// 2 when the check cannot run.
int RunDataCheck(const DataCheckOptions& options);
