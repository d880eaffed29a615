// The weapon block kinds. Each creates its own weapon part when constructed; the level
// application changes the part in place, so pieces may keep references to it.
#pragma once

#include <memory>

#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "gamedata/blocks/BlockKindValues.h"
#include "gamedata/blocks/IWeaponBlockMeta.h"
#include "gamedata/blocks/WeaponPartMetas.h"

// Joins a block record with the weapon part it owns. The part is set from construction on and is
// not null afterwards.
class AbsWeaponBlockMeta : public AbsBlockMeta, public IWeaponBlockMeta {
 public:
  BaseWeaponBlockMeta& WeaponBlockMeta() override { return *part_; }
  const BaseWeaponBlockMeta& WeaponBlockMeta() const override { return *part_; }
  void SetWeaponBlockMeta(std::unique_ptr<BaseWeaponBlockMeta> part) override;
  // Virtual, so a call through AbsBlockMeta also updates the attack power and range shape of the
  // part.
  void CopyLevelValuesFrom(const AbsBlockMeta& row) override;

 protected:
  AbsWeaponBlockMeta(const BlockKindValues& kind, std::unique_ptr<BaseWeaponBlockMeta> part);

 private:
  // Held by its base type, whose virtual destructor lets the kind's own part class be destroyed
  // correctly.
  std::unique_ptr<BaseWeaponBlockMeta> part_;
};

// Kind is the deriving class itself, which lets NewOfSameKind build the concrete type. KindId and
// Part are separate arguments, so each class below must name a pair that belongs together, such as
// ID_CANNON with CannonWeaponBlockMeta.
template <class Kind, int KindId, class Part>
class WeaponBlockKind : public AbsWeaponBlockMeta {
 public:
  // Starts from the table values, not from this object's level: a cannon raised above attack power
  // 20 still yields one with 20.
  std::unique_ptr<AbsBlockMeta> NewOfSameKind() const override { return std::make_unique<Kind>(); }

 protected:
  // The kind needs a row in both the block kind table and the weapon part table; an id absent from
  // either makes construction throw.
  WeaponBlockKind() : AbsWeaponBlockMeta(BlockKindValuesOf(KindId), std::make_unique<Part>()) {}
};

class CannonBlockMeta final
    : public WeaponBlockKind<CannonBlockMeta, AbsBlockMeta::ID_CANNON, CannonWeaponBlockMeta> {};
class BowgunBlockMeta final
    : public WeaponBlockKind<BowgunBlockMeta, AbsBlockMeta::ID_BOWGUN, BowgunWeaponBlockMeta> {};
class HedgehogBlockMeta final : public WeaponBlockKind<HedgehogBlockMeta, AbsBlockMeta::ID_HEDGEHOG,
                                                       HedgehogWeaponBlockMeta> {};
class IronTrapBlockMeta final
    : public WeaponBlockKind<IronTrapBlockMeta, AbsBlockMeta::ID_IRON_TRAP,
                             IronTrapWeaponBlockMeta> {};
class RocketLauncherBlockMeta final
    : public WeaponBlockKind<RocketLauncherBlockMeta, AbsBlockMeta::ID_ROCKET_LAUNCHER,
                             RocketLauncherWeaponBlockMeta> {};
// The slowing values exist only on MudWeaponBlockMeta, so a plain part put in by
// SetWeaponBlockMeta does not carry them.
class MudBlockMeta final
    : public WeaponBlockKind<MudBlockMeta, AbsBlockMeta::ID_MUD_LAUNCHER, MudWeaponBlockMeta> {};
class PoisonBlockMeta final
    : public WeaponBlockKind<PoisonBlockMeta, AbsBlockMeta::ID_POISON, PoisonWeaponBlockMeta> {};
class MagnetBlockMeta final
    : public WeaponBlockKind<MagnetBlockMeta, AbsBlockMeta::ID_MAGNET, MagnetWeaponBlockMeta> {};
