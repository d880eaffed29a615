// The decorative field behind the carousel: the player's side laid out as every field scene
// lays it out, its walls, floor and backdrop sized to the view and its crystal at the defence
// wall on the right.
#pragma once

#include "platform/core/Task.h"

namespace engine {
class Scene;
}

struct StageSelectField {
  static constexpr const char* NAME = "Field";
  // Top of the floor, where the crystal stands.
  static constexpr float GROUND_TOP = -2.6f;

  // The half width of the main camera's view: screen width / height × orthographic size.
  // Throws std::logic_error when the scene has no main camera.
  static float DefenceWallDistance();
  // Lays the field out in `scene`; ends once the crystal stands. The crystal is kept under the
  // object named NAME.
  static engine::Task<void> ExecAsync(engine::Scene& scene);
};
