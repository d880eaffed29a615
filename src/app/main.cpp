// siege: the game's command line.
#include <CLI/CLI.hpp>

#include <iostream>

#include "Version.h"
#include "app/DataCommand.h"
#include "app/PlayCommand.h"
#include "platform/sdl/SdlInfo.h"

int main(int argc, char** argv) {
  CLI::App app{"Crystal Siege: break the Crystal of the fortress with your catapult."};
  app.require_subcommand(0, 1);
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");

  PlayOptions play;
  CLI::App* playCmd = app.add_subcommand("play", "Run the game (or one scene of it)");
  playCmd->add_option("--scene", play.scene, "Scene to open")->capture_default_str();
  playCmd->add_option("--frames", play.frames, "Quit after N frames (0: run until closed)")
      ->check(CLI::NonNegativeNumber);
  playCmd->add_flag("--headless", play.headless, "Run without a window and print a report");
  playCmd->add_option("--screenshot", play.screenshot, "Save the last frame as this PNG file");
  playCmd->add_option("--data-dir", play.dataDir, "Private files directory");
  playCmd->add_option("--server", play.server, "Remote backend URL (default: embedded)");

  DataCheckOptions check;
  CLI::App* dataCmd = app.add_subcommand("data", "Work with the packaged data");
  dataCmd->require_subcommand(1);
  CLI::App* checkCmd = dataCmd->add_subcommand("check", "Load and validate all packaged data");
  checkCmd->add_option("--assets", check.assets, "Assets folder (default: the game's own)");
  checkCmd->add_option("--data-dir", check.dataDir, "Private files directory");
  checkCmd->add_option("--server", check.server, "Remote backend URL (default: embedded)");

  CLI11_PARSE(app, argc, argv);
  if (version) {
    std::cout << "siege " << siege::kVersion << " (" << engine::sdl::LibraryVersions() << ")\n";
    return 0;
  }
  if (playCmd->parsed())
    return RunPlay(play);
  if (checkCmd->parsed())
    return RunDataCheck(check);
  std::cout << app.help();
  return 0;
}
