// The bowgun's arrow: homes on its target facing it and deals AttackPower on touching it.
#pragma once

#include "fortress/weapons/HomingWeaponMovementCtl.h"

class BowgunArrowWeaponMovementCtl : public HomingWeaponMovementCtl {
 public:
  static constexpr float SPEED = 4.0f;

 protected:
  float Speed() const override { return SPEED; }
  bool Turns() const override { return true; }
  void Arrive() override;
};
