// The unit kinds. They differ by their construction values, kept in one table; only the kinds
// with extra values add members.
#pragma once

#include <memory>

#include "gamedata/bullets/BulletMetas.h"
#include "gamedata/catapults/CatapultMetas.h"
#include "gamedata/units/AbsUnitMeta.h"

// Marks a kind that exists only as a class: the unit registry leaves it out.
struct UnimplementedAttribute {};

// The construction values of a unit kind; throws for an unknown ID.
const UnitValues& UnitValuesOf(int id);

// A unit kind with its own carrier and catapult parts.
template <class Kind, int Id>
class UnitMetaOf : public AbsUnitMeta {
 public:
  std::unique_ptr<AbsUnitMeta> NewOfSameKind() const override { return std::make_unique<Kind>(); }

 protected:
  UnitMetaOf()
      : AbsUnitMeta(UnitValuesOf(Id), std::make_unique<KindBulletMeta<Id>>(),
                    std::make_unique<KindCatapultMeta<Id>>()) {}
};

class BarbarianMeta final : public UnitMetaOf<BarbarianMeta, AbsUnitMeta::ID_BARBARIAN> {};
class CannonMeta final : public UnitMetaOf<CannonMeta, AbsUnitMeta::ID_CANNON> {};
class HealerMeta final : public UnitMetaOf<HealerMeta, AbsUnitMeta::ID_HEALER> {};
class BlockerMeta final : public UnitMetaOf<BlockerMeta, AbsUnitMeta::ID_BLOCKER> {};
class NinjaMeta final : public UnitMetaOf<NinjaMeta, AbsUnitMeta::ID_NINJA> {};

class GiantMeta final : public UnitMetaOf<GiantMeta, AbsUnitMeta::ID_GIANT> {
 public:
  // Multiplier of AttackPower against crystals, mini crystals and weapon blocks.
  int AttackPowerForWeaponCoefficient() const { return 5; }
  int AttackPowerForWeapon() const { return AttackPower() * AttackPowerForWeaponCoefficient(); }
};

class KnightMeta final : public UnitMetaOf<KnightMeta, AbsUnitMeta::ID_KNIGHT> {
 public:
  float SpeedForBack() const { return 0.2f; }
  // Reach of the thrust attack.
  float GatotsuRange() const { return 1.5f; }
};

class BomberMeta final : public UnitMetaOf<BomberMeta, AbsUnitMeta::ID_BOMBER> {
 public:
  // Explosion damage to crystals, weapon blocks and resource blocks.
  int AttackPowerToCrystal() const { return 20; }
};

class YetiMeta final : public UnitMetaOf<YetiMeta, AbsUnitMeta::ID_YETI>,
                       public UnimplementedAttribute {
 public:
  float ShockWaveAttackRange() const { return 1.5f; }
};

class HeraclesMeta final : public UnitMetaOf<HeraclesMeta, AbsUnitMeta::ID_HERACLES>,
                           public UnimplementedAttribute {};

class GoblinMeta final : public UnitMetaOf<GoblinMeta, AbsUnitMeta::ID_GOBLIN>,
                         public UnimplementedAttribute {};
