// The window module's entry point: what the game finds by name after loading it.
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInfo.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

std::unique_ptr<engine::IWindowPlatform> OpenSdlWindow() {
  return std::make_unique<engine::sdl::SdlPlatform>();
}

constexpr engine::WindowModule kSdlModule{OpenSdlWindow, engine::sdl::CreateSdlAudioBackend,
                                          engine::sdl::LibraryVersions};

}  // namespace

extern "C" __attribute__((visibility("default"))) const engine::WindowModule*
siege_window_module() {
  return &kSdlModule;
}
