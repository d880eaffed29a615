// The sandbox: a few bodies falling onto a floor. A quick look at the engine, in the window or
// headless.
#pragma once

#include <string>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

struct SandboxScene {
  static constexpr const char* SCENE_NAME = "Sandbox";
  static constexpr float FLOOR_TOP = -3.0f;

  static void Build(engine::Scene& scene);
  // One JSON line on the bodies' state: where they are, how fast, whether all are at rest.
  static std::string Report(engine::Scene& scene);
};
