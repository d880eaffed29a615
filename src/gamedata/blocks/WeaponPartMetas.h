// The weapon part of each weapon block kind. They differ only by the values of the weapon part
// table, except the mud part, which also slows the units its balls hit.
#pragma once

#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"

class CannonWeaponBlockMeta final : public WeaponPartKind<AbsBlockMeta::ID_CANNON> {};
class BowgunWeaponBlockMeta final : public WeaponPartKind<AbsBlockMeta::ID_BOWGUN> {};
class HedgehogWeaponBlockMeta final : public WeaponPartKind<AbsBlockMeta::ID_HEDGEHOG> {};
class IronTrapWeaponBlockMeta final : public WeaponPartKind<AbsBlockMeta::ID_IRON_TRAP> {};
class RocketLauncherWeaponBlockMeta final
    : public WeaponPartKind<AbsBlockMeta::ID_ROCKET_LAUNCHER> {};
class PoisonWeaponBlockMeta final : public WeaponPartKind<AbsBlockMeta::ID_POISON> {};
// Does no damage at all.
class MagnetWeaponBlockMeta final : public WeaponPartKind<AbsBlockMeta::ID_MAGNET> {};

class MudWeaponBlockMeta final : public WeaponPartKind<AbsBlockMeta::ID_MUD_LAUNCHER> {
 public:
  // Speed factor and duration in seconds of the slowing a mud ball puts on a unit.
  float SlowRatio() const { return SLOW_RATIO; }
  float SlowSpan() const { return SLOW_SPAN; }

 private:
  static constexpr float SLOW_RATIO = 0.4f;
  static constexpr float SLOW_SPAN = 1.5f;
};
