// Keeps a backdrop picture filling the main camera's view, following the camera.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class SpriteRenderer;
}

class CameraBackgroundFitter : public engine::Component {
 public:
  explicit CameraBackgroundFitter(engine::SpriteRenderer& picture) : picture_(picture) {}

  void Update() override;

 private:
  engine::SpriteRenderer& picture_;
};
