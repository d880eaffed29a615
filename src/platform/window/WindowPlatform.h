// The desktop window as the game sees it. It lives in a module loaded at run time (next to the
// binary), so that headless runs never load SDL and the libraries that come with it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace engine {

// No window could be opened (no display, no renderer).
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The window module is not installed next to the binary, or does not load.
class WindowModuleMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IWindowPlatform : public IPlatform {
 public:
  // Gives the engine's UI system this window's text measurer.
  virtual void Attach(Engine& engine) = 0;
  // Writes the last presented frame as a PNG; throws naming the path when it cannot.
  virtual void SaveScreenshot(const std::string& path) const = 0;
};

// What the module hands the game.
struct WindowModule {
  // Opens the window; throws WindowUnavailable when it cannot.
  std::unique_ptr<IWindowPlatform> (*openWindow)();
  // The audio device, or the silent backend when none opens.
  std::unique_ptr<IAudioBackend> (*openAudio)();
  // "SDL 2.26.5, SDL_ttf 2.20.1, …": the versions the module runs on.
  std::string (*libraryVersions)();
};

// The module's file name and the name of its one entry point, `const WindowModule* ()`.
inline constexpr const char* kWindowModuleFile = "libsiege_sdl.so";
inline constexpr const char* kWindowModuleEntry = "siege_window_module";

// Loads the module from the running binary's own directory (once per process); throws
// WindowModuleMissing naming the path when it cannot.
const WindowModule& LoadWindowModule();

}  // namespace engine
