// A layout marker: moves its object out of sight, far above the screen, when the scene starts.
#pragma once

#include "platform/core/Component.h"

class DisplayOffScreen : public engine::Component {
 public:
  float y = 5000.0f;  // how far up

  void Start() override;
};
