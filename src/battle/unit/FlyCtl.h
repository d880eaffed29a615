// Keeps a unit launched from the air at its release height: no gravity, no vertical motion.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Rigidbody2D;
}

class FlyCtl : public engine::Component {
 public:
  float drag = 1.0f;

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  engine::Rigidbody2D* rb_ = nullptr;
};
