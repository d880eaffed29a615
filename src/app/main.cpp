// siege: the game's command line.
#include <CLI/CLI.hpp>

#include <iostream>

#include "Version.h"
#include "app/DataCommand.h"
#include "app/PlayCommand.h"
#include "app/SimCommand.h"
#include "platform/window/WindowPlatform.h"

// Binds each option to a field of its command's struct, parses once, then hands the filled struct
// to the command that was named. Usage errors exit with 2, and otherwise the exit code is the
// command's own.
int main(int argc, char** argv) {
  CLI::App app{"Crystal Siege: break the Crystal of the fortress with your catapult."};
  // None or one command: with none, control falls through to the help text at the end, and two are
  // a usage error.
  app.require_subcommand(0, 1);
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");
  bool libraryVersions = false;
  app.add_flag("--library-versions", libraryVersions,
               "Print the versions of the window's SDL libraries and exit");

  PlayOptions play;
  CLI::App* playCmd = app.add_subcommand("play", "Run the game (or one scene of it)");
  playCmd->add_option("--scene", play.scene, "Scene to open")->capture_default_str();
  // A negative count fails the parse, so RunPlay gets 0 or more from here. With --headless, 0
  // means 600 frames.
  playCmd->add_option("--frames", play.frames, "Quit after N frames (0: run until closed)")
      ->check(CLI::NonNegativeNumber);
  playCmd->add_flag("--headless", play.headless, "Run without a window and print a report");
  playCmd->add_option("--until-scene", play.untilScene,
                      "Headless: run until this scene is active (exit 1 after 30 s without)");
  playCmd->add_option("--screenshot", play.screenshot, "Save the last frame as this PNG file");
  playCmd->add_option("--stage", play.stage, "Battle: the stage to fight, LEVEL-WAVE");
  playCmd->add_option("--plan", play.plan, "Battle: a launch plan to play (JSON)");
  playCmd->add_option("--data-dir", play.dataDir, "Private files directory");
  playCmd->add_option("--server", play.server, "Remote backend URL (default: embedded)");

  SimOptions sim;
  CLI::App* simCmd = app.add_subcommand("sim", "Fight one battle headless and print its result");
  CLI::Option* stageOpt =
      simCmd->add_option("--stage", sim.inputs.stage, "Stage to fight, LEVEL-WAVE (e.g. 1-3)");
  CLI::Option* craftOpt =
      simCmd->add_option("--craft", sim.inputs.craftFile, "Fortress record to fight instead");
  // Naming both a stage and a fortress record is a usage error. Naming neither passes the parse
  // and leaves both fields as SimInputs sets them.
  stageOpt->excludes(craftOpt);
  simCmd->add_option("--enemy-levels", sim.inputs.enemyLevelsFile,
                     "Defender's level record (default: the stage's, else every id at level 1)");
  simCmd->add_option("--plan", sim.inputs.planFile,
                     "Launch plan: a JSON list of {t, unit, x, y, hold} (default: the whole "
                     "production)");
  simCmd->add_option("--production", sim.inputs.productionFile,
                     "Unit production record (default: the stored one, else 55 barbarians)");
  simCmd->add_option("--seed", sim.inputs.seed, "Seed of the game's randomness")
      ->capture_default_str();
  simCmd->add_option("--data-dir", sim.dataDir, "Private files directory");
  simCmd->add_option("--server", sim.server, "Remote backend URL (default: embedded)");

  DataCheckOptions check;
  CLI::App* dataCmd = app.add_subcommand("data", "Work with the packaged data");
  // `siege data` alone is a usage error, so the dispatch below needs to test only for check.
  dataCmd->require_subcommand(1);
  CLI::App* checkCmd = dataCmd->add_subcommand("check", "Load and validate all packaged data");
  checkCmd->add_option("--assets", check.assets, "Assets folder (default: the game's own)");
  checkCmd->add_option("--data-dir", check.dataDir, "Private files directory");
  checkCmd->add_option("--server", check.server, "Remote backend URL (default: embedded)");

  try {
    // Fills the option structs through the references bound above, so they must outlive this call.
    // Help requests also arrive as a ParseError; app.exit prints the text and returns the
    // library's code, which is reduced to 0 or 2.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help is a success; every usage error is bad input.
    return app.exit(e) == 0 ? 0 : 2;
  }
  // Tested before the commands, so `siege --version play` prints the version and starts no game.
  // It also wins over --library-versions when both are given.
  if (version) {
    std::cout << "siege " << siege::kVersion << "\n";
    return 0;
  }
  if (libraryVersions) {
    // Loads the window module, which headless runs never do.
    try {
      // A missing window module gives exit code 2, as it does for a windowed play.
      std::cout << engine::LoadWindowModule().libraryVersions() << "\n";
    } catch (const engine::WindowModuleMissing& e) {
      std::cerr << "siege: " << e.what() << "\n";
      return 2;
    }
    return 0;
  }
  // At most one of these commands can have been parsed, so the order of the tests does not matter.
  if (playCmd->parsed())
    return RunPlay(play);
  if (simCmd->parsed())
    return RunSim(sim);
  if (checkCmd->parsed())
    return RunDataCheck(check);
  // Reached with no command and neither flag; a bare `siege` counts as a success.
  std::cout << app.help();
  return 0;
}
