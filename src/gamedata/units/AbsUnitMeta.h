// The record of one launchable unit kind: identity, fixed tuning and level-dependent stats.
#pragma once

#include <memory>
#include <string>

#include "gamedata/bullets/BaseBulletMeta.h"
#include "gamedata/catapults/AbsCatapultMeta.h"

// Construction values of a unit kind.
struct UnitValues {
  int id = 0;
  int sortId = 0;
  std::string name;
  std::string desc;
  std::string prefabName;
  int hp = 0;
  int attackPower = 0;
  float speed = 0.0f;
  float attackRange = 0.1f;
  float ctpUnitScaleCOEF = 1.0f;
};

// Publicly writable, and so set by a level row: Level, Cost, UpgradeCost, HP, AttackPower and
// the carrier part. Everything else is fixed per kind.
class AbsUnitMeta {
 public:
  static constexpr int ID_BARBARIAN = 1;
  static constexpr int ID_CANNON = 2;
  static constexpr int ID_GIANT = 3;
  static constexpr int ID_HEALER = 4;
  static constexpr int ID_BLOCKER = 5;
  static constexpr int ID_KNIGHT = 6;
  static constexpr int ID_YETI = 7;
  static constexpr int ID_HERACLES = 8;
  static constexpr int ID_NINJA = 9;
  static constexpr int ID_GOBLIN = 10;
  static constexpr int ID_BOMBER = 11;

  static constexpr int SORT_ID_BARBARIAN = 1;
  static constexpr int SORT_ID_CANNON = 2;
  static constexpr int SORT_ID_GIANT = 3;
  static constexpr int SORT_ID_HEALER = 4;
  static constexpr int SORT_ID_NINJA = 5;
  static constexpr int SORT_ID_BOMBER = 6;
  static constexpr int SORT_ID_BLOCKER = 60;
  static constexpr int SORT_ID_KNIGHT = 70;
  static constexpr int SORT_ID_YETI = 80;
  static constexpr int SORT_ID_HERACLES = 90;
  static constexpr int SORT_ID_GOBLIN = 100;

  virtual ~AbsUnitMeta();
  AbsUnitMeta(const AbsUnitMeta&) = delete;
  AbsUnitMeta& operator=(const AbsUnitMeta&) = delete;

  // A new meta of the same kind, holding construction values only.
  virtual std::unique_ptr<AbsUnitMeta> NewOfSameKind() const = 0;

  int ID() const { return v_.id; }
  int SortID() const { return v_.sortId; }
  // Message keys (literal texts for the kinds that are not offered).
  const std::string& Name() const { return v_.name; }
  const std::string& Desc() const { return v_.desc; }

  int Level() const { return level_; }
  void SetLevel(int level) { level_ = level; }
  // Production cost of one unit.
  int Cost() const { return cost_; }
  void SetCost(int cost) { cost_ = cost; }
  // Gold price of the next level.
  int UpgradeCost() const { return upgradeCost_; }
  void SetUpgradeCost(int upgradeCost) { upgradeCost_ = upgradeCost; }
  int HP() const { return hp_; }
  void SetHP(int hp) { hp_ = hp; }
  // Damage of one attack; for the healer, the hit points of one heal.
  int AttackPower() const { return attackPower_; }
  void SetAttackPower(int attackPower) { attackPower_ = attackPower; }

  float Force() const { return FORCE; }
  float Speed() const { return v_.speed; }
  float AttackRange() const { return v_.attackRange; }
  // Half the reach, or 0 for the default reach.
  float AttackRangeForDisplay() const;
  float CtpUnitScaleCOEF() const { return v_.ctpUnitScaleCOEF; }

  BaseBulletMeta& BulletMeta() { return *bulletMeta_; }
  const BaseBulletMeta& BulletMeta() const { return *bulletMeta_; }
  // Throws for a null part.
  void SetBulletMeta(std::unique_ptr<BaseBulletMeta> bulletMeta);
  const AbsCatapultMeta& CatapultMeta() const { return *catapultMeta_; }

  std::string PrefabPath() const;
  // The one soul template all kinds share.
  std::string SoulPrefabPath() const;
  std::string IconPath() const;

  // Takes the level-dependent values of a level row, the carrier part's included.
  void CopyLevelValuesFrom(const AbsUnitMeta& row);

 protected:
  AbsUnitMeta(UnitValues values, std::unique_ptr<BaseBulletMeta> bulletMeta,
              std::unique_ptr<AbsCatapultMeta> catapultMeta);
  const std::string& prefabName() const { return v_.prefabName; }

 private:
  static constexpr float FORCE = 10.0f;
  static constexpr float DEFAULT_ATTACK_RANGE = 0.1f;

  UnitValues v_;
  int level_ = 0;
  int cost_ = 0;
  int upgradeCost_ = 0;
  int hp_;
  int attackPower_;
  std::unique_ptr<BaseBulletMeta> bulletMeta_;
  std::unique_ptr<AbsCatapultMeta> catapultMeta_;
};
