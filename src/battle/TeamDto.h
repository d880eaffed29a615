// The parameters of one side of a battle: its direction, metas, layers and masks.
// Every decision about forward, facing and layers is taken from these, never hard-wired.
#pragma once

#include <memory>
#include <utility>

#include "battle/BattleEnums.h"
#include "platform/core/Math.h"

class MetaDto;

class TeamDto {
 public:
  virtual ~TeamDto() = default;

  virtual ::Team Team() const = 0;
  virtual void SetTeam(::Team team) = 0;
  // Walking and pushing direction of the side's units.
  virtual engine::Vector2 Direction() const = 0;
  virtual void SetDirection(engine::Vector2 direction) = 0;
  // The stats of every kind for this side.
  virtual std::shared_ptr<::MetaDto> MetaDto() const = 0;
  virtual void SetMetaDto(std::shared_ptr<::MetaDto> metaDto) = 0;
  // Layer of the side's units.
  virtual int Layer() const = 0;
  virtual void SetLayer(int layer) = 0;
  // The opposing side's units and blockers.
  virtual int EnemyLayerMask() const = 0;
  virtual void SetEnemyLayerMask(int mask) = 0;
  virtual int AllyBlockerLayer() const = 0;
  virtual void SetAllyBlockerLayer(int layer) = 0;
  // Layer of the side's crystal, mini crystals, blocks and catapult.
  virtual int AllyFacilityLayer() const = 0;
  virtual void SetAllyFacilityLayer(int layer) = 0;
  virtual int EnemyFacilityLayer() const = 0;
  virtual void SetEnemyFacilityLayer(int layer) = 0;
  virtual int EnemyFacilityLayerMask() const = 0;
  virtual void SetEnemyFacilityLayerMask(int mask) = 0;
  // Layer of the side's launched units in flight.
  virtual int AllyBulletLayer() const = 0;
  virtual void SetAllyBulletLayer(int layer) = 0;
  virtual int EnemyBulletLayer() const = 0;
  virtual void SetEnemyBulletLayer(int layer) = 0;
  // Layer of the side's thrown weapons.
  virtual int AllyWeaponLayer() const = 0;
  virtual void SetAllyWeaponLayer(int layer) = 0;

  // Local scale that turns a figure of the side toward its walking direction; figures are
  // drawn facing negative x at scale x = 1.
  engine::Vector3 Scale() const { return {-Direction().x, 1.0f, 1.0f}; }
  // The floor, part of what counts as ground for a unit.
  int WallBottomLayerMask() const;
  // Inset of the side's crystal from its defence wall.
  engine::Vector3 CrystalPosOffset() const { return {0.5f, 0.0f, 0.0f}; }
};

// Everything a side stores, as one record.
struct TeamValues {
  ::Team team = ::Team::Ally;
  engine::Vector2 direction;
  std::shared_ptr<::MetaDto> metaDto;
  int layer = 0;
  int enemyLayerMask = 0;
  int allyBlockerLayer = 0;
  int allyFacilityLayer = 0;
  int enemyFacilityLayer = 0;
  int enemyFacilityLayerMask = 0;
  int allyBulletLayer = 0;
  int enemyBulletLayer = 0;
  int allyWeaponLayer = 0;
};

// A side whose properties are plain stored values.
class StoredTeamDto : public TeamDto {
 public:
  explicit StoredTeamDto(TeamValues values) : v_(std::move(values)) {}

  ::Team Team() const override { return v_.team; }
  void SetTeam(::Team team) override { v_.team = team; }
  engine::Vector2 Direction() const override { return v_.direction; }
  void SetDirection(engine::Vector2 direction) override { v_.direction = direction; }
  std::shared_ptr<::MetaDto> MetaDto() const override { return v_.metaDto; }
  void SetMetaDto(std::shared_ptr<::MetaDto> metaDto) override { v_.metaDto = std::move(metaDto); }
  int Layer() const override { return v_.layer; }
  void SetLayer(int layer) override { v_.layer = layer; }
  int EnemyLayerMask() const override { return v_.enemyLayerMask; }
  void SetEnemyLayerMask(int mask) override { v_.enemyLayerMask = mask; }
  int AllyBlockerLayer() const override { return v_.allyBlockerLayer; }
  void SetAllyBlockerLayer(int layer) override { v_.allyBlockerLayer = layer; }
  int AllyFacilityLayer() const override { return v_.allyFacilityLayer; }
  void SetAllyFacilityLayer(int layer) override { v_.allyFacilityLayer = layer; }
  int EnemyFacilityLayer() const override { return v_.enemyFacilityLayer; }
  void SetEnemyFacilityLayer(int layer) override { v_.enemyFacilityLayer = layer; }
  int EnemyFacilityLayerMask() const override { return v_.enemyFacilityLayerMask; }
  void SetEnemyFacilityLayerMask(int mask) override { v_.enemyFacilityLayerMask = mask; }
  int AllyBulletLayer() const override { return v_.allyBulletLayer; }
  void SetAllyBulletLayer(int layer) override { v_.allyBulletLayer = layer; }
  int EnemyBulletLayer() const override { return v_.enemyBulletLayer; }
  void SetEnemyBulletLayer(int layer) override { v_.enemyBulletLayer = layer; }
  int AllyWeaponLayer() const override { return v_.allyWeaponLayer; }
  void SetAllyWeaponLayer(int layer) override { v_.allyWeaponLayer = layer; }

 private:
  TeamValues v_;
};

// The player's side: catapult on the right, everything travels toward negative x.
// Takes the ally metas current at construction.
class AllyTeamDto : public StoredTeamDto {
 public:
  AllyTeamDto();
};

// The fortress side on the left; its units walk toward positive x.
// Takes the enemy metas current at construction.
class EnemyTeamDto : public StoredTeamDto {
 public:
  EnemyTeamDto();
};
