// The carrier of each unit kind. The kinds differ only by their values, kept in one table.
#pragma once

#include "gamedata/bullets/BaseBulletMeta.h"

// The construction values of the carrier of a unit kind; throws for an unknown unit ID.
const BulletValues& BulletValuesOf(int unitId);

template <int UnitId>
class KindBulletMeta final : public BaseBulletMeta {
 public:
  KindBulletMeta() : BaseBulletMeta(BulletValuesOf(UnitId)) {}
};

using BarbarianBulletMeta = KindBulletMeta<1>;
using CannonBulletMeta = KindBulletMeta<2>;
using GiantBulletMeta = KindBulletMeta<3>;
using HealerBulletMeta = KindBulletMeta<4>;
using BlockerBulletMeta = KindBulletMeta<5>;
using KnightBulletMeta = KindBulletMeta<6>;
using YetiBulletMeta = KindBulletMeta<7>;
using HeraclesBulletMeta = KindBulletMeta<8>;
using NinjaBulletMeta = KindBulletMeta<9>;
using GoblinBulletMeta = KindBulletMeta<10>;
using BomberBulletMeta = KindBulletMeta<11>;
