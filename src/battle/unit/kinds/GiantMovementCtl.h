// The giant goes for the fortress only and hits crystals and weapon blocks much harder.
#pragma once

#include "battle/unit/CharacterMovementCtl.h"

class GiantMeta;

class GiantMovementCtl : public CharacterMovementCtl {
 public:
  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta,
             engine::GameObject* soul) override;

 protected:
  int mask() const override;
  int AttackPowerAgainst(const IVars& target) const override;

 private:
  const GiantMeta* giantMeta = nullptr;
};
