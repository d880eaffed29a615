// The ghost of a dead unit: it appears a little above the body, floats up and is removed after
// its life time.
#pragma once

#include "platform/core/Component.h"

class SoulMovementCtl : public engine::Component {
 public:
  float speed = 2.0f;         // world units per second upward
  float lifeTime = 2.0f;      // seconds
  float maxPosOffset = 0.5f;  // largest extra height at appearance

  void OnEnable() override;
  void Update() override;

  double endTime() const { return endTime_; }

 private:
  // A height in [0, maxPosOffset] that depends only on where the soul appears, so a replayed
  // battle raises its souls alike.
  float AppearanceOffset() const;

  double endTime_ = 0.0;
  bool removed_ = false;
};
