// The shared core of the traps: armed at Init, released once when their piece breaks.
#pragma once

#include "fortress/battle/IWeaponBlockCtl.h"
#include "platform/core/Component.h"

class BaseWeaponBlockMeta;

class TrapWeaponBlockCtl : public engine::Component, public IWeaponBlockCtl {
 public:
  // Appends the release to the destruction handler of the piece's UnitStatus.
  void Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) final;

 protected:
  // The behaviour's own part; throws for another class.
  virtual BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) = 0;
  // Runs right after BlockCtl has set up the piece, before the release is armed.
  virtual void Arm() {}
  virtual void Release() = 0;

  const TeamDto& Side() const { return *side_; }
  const BaseWeaponBlockMeta& Part() const { return *part_; }

 private:
  const TeamDto* side_ = nullptr;
  const BaseWeaponBlockMeta* part_ = nullptr;
};
