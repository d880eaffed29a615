// The decorative field behind the carousel: the ground across the view and a small fortress at
// the defence wall on the left.
#pragma once

#include "platform/core/Task.h"

namespace engine {
class Scene;
}

struct StageSelectField {
  static constexpr const char* NAME = "Field";

  // The half width of the main camera's view: screen width / height × orthographic size.
  // Throws std::logic_error when the scene has no main camera.
  static float DefenceWallDistance();
  // Lays the field out in `scene`; ends on the next frame.
  static engine::Task<void> ExecAsync(engine::Scene& scene);
};
