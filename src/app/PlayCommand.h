// `siege play`: opens a scene and runs the main loop.
#pragma once

#include <cstdint>
#include <string>

struct PlayOptions {
  std::string scene = "Sandbox";
  std::int64_t frames = 0;
  bool headless = false;
  std::string dataDir;
  std::string server;
};

// Returns the process exit code.
int RunPlay(const PlayOptions& options);
