// The rocket launcher: a turret launching rockets at a fixed point every INTERVAL.
#pragma once

#include "fortress/weapons/TurretWeaponBlockCtl.h"

class RocketLauncherWeaponBlockCtl : public TurretWeaponBlockCtl {
 public:
  static constexpr double INTERVAL = 4.0;

 protected:
  BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) override;
  double Interval() const override { return INTERVAL; }
  void PlayShotSound() override;
};
