// The catapult of each unit kind. The kinds differ only by their values, kept in one table.
#pragma once

#include "gamedata/catapults/AbsCatapultMeta.h"

// The construction values of the catapult of a unit kind; throws for an unknown unit ID.
const AbsCatapultMeta::Values& CatapultValuesOf(int unitId);

template <int UnitId>
class KindCatapultMeta final : public AbsCatapultMeta {
 public:
  KindCatapultMeta() : AbsCatapultMeta(CatapultValuesOf(UnitId)) {}
};

using BarbarianCatapultMeta = KindCatapultMeta<1>;
using CannonCatapultMeta = KindCatapultMeta<2>;
using GiantCatapultMeta = KindCatapultMeta<3>;
using HealerCatapultMeta = KindCatapultMeta<4>;
using BlockerCatapultMeta = KindCatapultMeta<5>;
using KnightCatapultMeta = KindCatapultMeta<6>;
using YetiCatapultMeta = KindCatapultMeta<7>;
using HeraclesCatapultMeta = KindCatapultMeta<8>;
using NinjaCatapultMeta = KindCatapultMeta<9>;
using GoblinCatapultMeta = KindCatapultMeta<10>;
using BomberCatapultMeta = KindCatapultMeta<11>;
