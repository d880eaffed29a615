// The size of the drawable area in pixels and the part of it that no notch or bar covers.
#pragma once

#include "platform/core/Math.h"

namespace engine {

struct Screen {
  int width = 1280;
  int height = 720;
  Rect safeArea{0.0f, 0.0f, 1280.0f, 720.0f};
  float dpi = 96.0f;

  static Screen& Get();
  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace engine
