// The mud launcher: a turret without a nose firing mud balls every INTERVAL, silently.
#pragma once

#include "fortress/weapons/TurretWeaponBlockCtl.h"

class MudWeaponBlockCtl : public TurretWeaponBlockCtl {
 public:
  static constexpr double INTERVAL = 1.5;

 protected:
  BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) override;
  double Interval() const override { return INTERVAL; }
};
