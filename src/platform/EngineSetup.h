// Installs the engine's standard systems in their running order.
#pragma once

namespace engine {
class Engine;

// Physics, then the task scheduler, frame events, tweens and assets.
void InstallCoreSystems(Engine& engine);
}  // namespace engine
