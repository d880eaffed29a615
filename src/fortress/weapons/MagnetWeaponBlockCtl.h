// The magnet: every physics tick pulls every enemy in its box toward its own side's end of
// the field with magnetPower.
#pragma once

#include "fortress/battle/IWeaponBlockCtl.h"
#include "platform/core/Component.h"

class BaseWeaponBlockMeta;

class MagnetWeaponBlockCtl : public engine::Component, public IWeaponBlockCtl {
 public:
  int magnetPower = 10;

  void Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) override;
  void FixedUpdate() override;

 private:
  const TeamDto* side_ = nullptr;
  const BaseWeaponBlockMeta* part_ = nullptr;
};
