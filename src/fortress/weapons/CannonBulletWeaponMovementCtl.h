// The cannon's ball: homes on its target without turning and deals AttackPower on touching it.
#pragma once

#include "fortress/weapons/HomingWeaponMovementCtl.h"

class CannonBulletWeaponMovementCtl : public HomingWeaponMovementCtl {
 public:
  static constexpr float SPEED = 4.0f;

 protected:
  float Speed() const override { return SPEED; }
  bool Turns() const override { return false; }
  void Arrive() override;
};
