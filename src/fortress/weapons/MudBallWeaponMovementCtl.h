// The mud ball: homes on its target facing it; on touching it, damages and slows every enemy
// within attackRadius of the ball.
#pragma once

#include "fortress/weapons/HomingWeaponMovementCtl.h"

class MudBallWeaponMovementCtl : public HomingWeaponMovementCtl {
 public:
  static constexpr float SPEED = 4.0f;

  float attackRadius = 0.5f;

 protected:
  float Speed() const override { return SPEED; }
  bool Turns() const override { return true; }
  void Arrive() override;
};
