// The poison trap: releases a gas cloud at the foot of its piece when the piece breaks.
#pragma once

#include <memory>

#include "fortress/weapons/TrapWeaponBlockCtl.h"
#include "platform/core/Assets.h"

class PoisonWeaponBlockCtl : public TrapWeaponBlockCtl {
 public:
  std::shared_ptr<const engine::Template> gasPrefab;

  // Half the height of the piece's picture.
  float HalfHeight() const { return halfHeight_; }

 protected:
  BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) override;
  void Arm() override;
  void Release() override;

 private:
  float halfHeight_ = 0.0f;
};
