/*
 * Checks the values that tell the ally side from the enemy side. A table of getter and setter
 * member pointers drives both the test of the defaults and the test of the setters, so a row added
 * to it is covered twice. The last test follows which meta object a side holds when the shared
 * metas are reset around its construction.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "battle/TeamDto.h"
#include "gamedata/MetaDto.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// One int property of a side, reached through member pointers so that a loop can read and write
// it; ally and enemy are the expected defaults.
struct IntProperty {
  const char* name;
  int (TeamDto::*get)() const;
  void (TeamDto::*set)(int);
  int ally;
  int enemy;
};

// Masks are sets of layer bits: 0x40200 is bits 18 and 9, the enemy's blocker layer and own layer,
// and 4096 is 1 << 12, the ally's enemy facility layer.
const std::vector<IntProperty> kIntProperties = {
    {"Layer", &TeamDto::Layer, &TeamDto::SetLayer, 8, 9},
    {"EnemyLayerMask", &TeamDto::EnemyLayerMask, &TeamDto::SetEnemyLayerMask, 0x40200, 0x20100},
    {"AllyBlockerLayer", &TeamDto::AllyBlockerLayer, &TeamDto::SetAllyBlockerLayer, 17, 18},
    {"AllyFacilityLayer", &TeamDto::AllyFacilityLayer, &TeamDto::SetAllyFacilityLayer, 11, 12},
    {"EnemyFacilityLayer", &TeamDto::EnemyFacilityLayer, &TeamDto::SetEnemyFacilityLayer, 12, 11},
    {"EnemyFacilityLayerMask", &TeamDto::EnemyFacilityLayerMask,
     &TeamDto::SetEnemyFacilityLayerMask, 4096, 2048},
    {"AllyBulletLayer", &TeamDto::AllyBulletLayer, &TeamDto::SetAllyBulletLayer, 13, 14},
    {"EnemyBulletLayer", &TeamDto::EnemyBulletLayer, &TeamDto::SetEnemyBulletLayer, 14, 13},
    {"AllyWeaponLayer", &TeamDto::AllyWeaponLayer, &TeamDto::SetAllyWeaponLayer, 15, 16},
};

}  // namespace

TEST(TeamDto, BothSidesCarryTheirValues) {
  AllyTeamDto ally;
  EnemyTeamDto enemy;
  for (const IntProperty& p : kIntProperties) {
    EXPECT_EQ((ally.*p.get)(), p.ally) << "ally " << p.name;
    EXPECT_EQ((enemy.*p.get)(), p.enemy) << "enemy " << p.name;
  }
  EXPECT_EQ(ally.Team(), Team::Ally);
  EXPECT_EQ(enemy.Team(), Team::Enemy);
  // The x scale is the negated x direction: -1 gives 1 for the ally, 1 gives -1 for the enemy.
  EXPECT_EQ(ally.Direction(), Vector2(-1, 0));
  EXPECT_EQ(enemy.Direction(), Vector2(1, 0));
  EXPECT_EQ(ally.Scale(), Vector3(1, 1, 1));
  EXPECT_EQ(enemy.Scale(), Vector3(-1, 1, 1));
  for (const TeamDto* side : std::initializer_list<const TeamDto*>{&ally, &enemy}) {
    EXPECT_EQ(side->WallBottomLayerMask(), 1024);
    EXPECT_EQ(side->CrystalPosOffset(), Vector3(0.5f, 0, 0));
  }
}

TEST(TeamDto, EachSetterWritesItsOwnProperty) {
  EnemyTeamDto team;
  TeamDto& base = team;
  // Each property gets its own number, from 100 up, and reading starts only after the last write,
  // so a setter that overwrites another property's value shows up.
  for (std::size_t i = 0; i < kIntProperties.size(); ++i)
    (base.*kIntProperties[i].set)(100 + static_cast<int>(i));
  for (std::size_t i = 0; i < kIntProperties.size(); ++i)
    EXPECT_EQ((base.*kIntProperties[i].get)(), 100 + static_cast<int>(i)) << kIntProperties[i].name;

  team.SetDirection({-1, 0});
  EXPECT_EQ(team.Scale(), Vector3(1, 1, 1)) << "scale follows the direction";
}

TEST(TeamDto, TakesTheSidesMetasCurrentAtConstruction) {
  AllyMeta::Reset();
  EnemyMeta::Reset();
  AllyTeamDto before;
  EXPECT_EQ(before.MetaDto(), AllyMeta::Instance().MetaDto());
  EXPECT_EQ(EnemyTeamDto().MetaDto(), EnemyMeta::Instance().MetaDto());
  EXPECT_NE(before.MetaDto(), EnemyMeta::Instance().MetaDto());

  // The reset replaces the shared ally meta while an older side still exists; only sides built
  // from here on see the new one.
  AllyMeta::Reset();
  EXPECT_NE(before.MetaDto(), AllyMeta::Instance().MetaDto()) << "an old side keeps its metas";
  EXPECT_EQ(AllyTeamDto().MetaDto(), AllyMeta::Instance().MetaDto());
}
