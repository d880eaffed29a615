/*
 * Fights one battle from the given options and prints the report, with logging silenced first.
 */
#include "app/SimCommand.h"

#include <exception>
#include <iostream>

#include "battle/plan/BattleSim.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

int RunSim(const SimOptions& options) {
  try {
    engine::log::SetQuiet(true);
    // Comes before the inputs are resolved, since they may fall back on records stored there.
    if (!options.dataDir.empty())
      engine::Files::SetDataDir(options.dataDir);
    const SimReport report = RunBattleSim(ResolveSimInputs(options.inputs));
    std::cout << report.ToJsonLine() << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "siege sim: " << e.what() << "\n";
    return 2;
  }
}
