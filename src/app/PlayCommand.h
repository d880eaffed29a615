// `siege play`: opens a scene and runs the main loop, in the window or headless.
#pragma once

#include <cstdint>
#include <string>

struct PlayOptions {
  std::string scene = "Start";
  std::int64_t frames = 0;  // 0: until the window closes (600 headless)
  bool headless = false;
  std::string screenshot;  // PNG of the last frame (window only)
  // Headless: run until this scene is active instead of a number of frames (exit 1 when it is
  // not reached in time).
  std::string untilScene;
  // Battle scene only: the stage to fight ("L-W") and a launch plan to play in it. Either one
  // makes the battle a look-only fight that saves nothing.
  std::string stage;
  std::string plan;
  std::string dataDir;
  std::string server;  // the remote backend; empty: the embedded one
};

// Returns the process exit code: 2 when the run could not start or failed, 1 when the scene of
// --until-scene was not reached.
int RunPlay(const PlayOptions& options);
