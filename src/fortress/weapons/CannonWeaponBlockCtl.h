// The cannon: a turret firing homing cannon balls every INTERVAL, silently.
#pragma once

#include "fortress/weapons/TurretWeaponBlockCtl.h"

class CannonWeaponBlockCtl : public TurretWeaponBlockCtl {
 public:
  static constexpr double INTERVAL = 1.5;

 protected:
  BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) override;
  double Interval() const override { return INTERVAL; }
};
