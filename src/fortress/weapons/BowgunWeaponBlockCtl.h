// The bowgun: a turret shooting homing arrows every INTERVAL.
#pragma once

#include "fortress/weapons/TurretWeaponBlockCtl.h"

class BowgunWeaponBlockCtl : public TurretWeaponBlockCtl {
 public:
  static constexpr double INTERVAL = 1.0;

 protected:
  BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) override;
  double Interval() const override { return INTERVAL; }
  void PlayShotSound() override;
};
