// The iron trap: drops a rolling iron ball where its piece breaks.
#pragma once

#include <memory>

#include "fortress/weapons/TrapWeaponBlockCtl.h"
#include "platform/core/Assets.h"

class IronTrapWeaponBlockCtl : public TrapWeaponBlockCtl {
 public:
  std::shared_ptr<const engine::Template> ballPrefab;

 protected:
  BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) override;
  void Release() override;
};
