/*
 * Fills in the values that let the same battle code serve both sides. In the field names, ally and
 * enemy are relative to the team described, while the LayerName constants are absolute; the two
 * constructors therefore mirror each other.
 */
#include "battle/TeamDto.h"

#include "gamedata/MetaDto.h"
#include "shell/LayerName.h"

// The same mask for either team, so it needs no stored field.
int TeamDto::WallBottomLayerMask() const {
  return LayerName::WallBottomMask;
}

// Faces towards negative x. The enemy mask joins units and blockers, while facilities have a mask
// of their own.
AllyTeamDto::AllyTeamDto()
    : StoredTeamDto({
          .team = ::Team::Ally,
          .direction = {-1.0f, 0.0f},
          .metaDto = AllyMeta::Instance().MetaDto(),
          .layer = LayerName::Ally,
          .enemyLayerMask = LayerName::EnemyMask | LayerName::EnemyBlockerMask,
          .allyBlockerLayer = LayerName::AllyBlocker,
          .allyFacilityLayer = LayerName::AllyFacility,
          .enemyFacilityLayer = LayerName::EnemyFacility,
          .enemyFacilityLayerMask = LayerName::EnemyFacilityMask,
          .allyBulletLayer = LayerName::AllyBullet,
          .enemyBulletLayer = LayerName::EnemyBullet,
          .allyWeaponLayer = LayerName::AllyWeapon,
      }) {}

// Every side-dependent value is swapped: allyBulletLayer, for example, is LayerName::EnemyBullet
// here. A layer changed in one constructor needs its counterpart changed in the other.
EnemyTeamDto::EnemyTeamDto()
    : StoredTeamDto({
          .team = ::Team::Enemy,
          .direction = {1.0f, 0.0f},
          .metaDto = EnemyMeta::Instance().MetaDto(),
          .layer = LayerName::Enemy,
          .enemyLayerMask = LayerName::AllyMask | LayerName::AllyBlockerMask,
          .allyBlockerLayer = LayerName::EnemyBlocker,
          .allyFacilityLayer = LayerName::EnemyFacility,
          .enemyFacilityLayer = LayerName::AllyFacility,
          .enemyFacilityLayerMask = LayerName::AllyFacilityMask,
          .allyBulletLayer = LayerName::EnemyBullet,
          .enemyBulletLayer = LayerName::AllyBullet,
          .allyWeaponLayer = LayerName::EnemyWeapon,
      }) {}
