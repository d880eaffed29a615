// What every weapon behaviour of a weapon piece offers: arming with its side and weapon stats.
#pragma once

class TeamDto;
class IWeaponBlockMeta;

class IWeaponBlockCtl {
 public:
  virtual ~IWeaponBlockCtl() = default;
  // Called after BlockCtl::InitAsync has installed the piece's own destruction handler.
  virtual void Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) = 0;
};
