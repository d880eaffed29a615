// Keeps an object facing the same way on screen when a parent is mirrored along x.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Transform;
}

class FixedDirection : public engine::Component {
 public:
  engine::Transform* target = nullptr;  // its own transform once started
  float defaultSign = 1.0f;             // sign of the world x-scale when started

  void Start() override;
  void Update() override;

 private:
  float WorldSign() const;
};
