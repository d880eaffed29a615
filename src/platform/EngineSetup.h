// Installs the engine's standard systems in their running order.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine {
class Engine;

// Physics, then the task scheduler, frame events, tweens and assets.
void InstallCoreSystems(Engine& engine);

// The core systems, then the UI (event routing, layout, draw list) and audio on `audio`
// (null: silent). What the game's scenes run on, in the window and headless.
void InstallAppSystems(Engine& engine, std::unique_ptr<IAudioBackend> audio = nullptr);
}  // namespace engine
