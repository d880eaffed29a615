// The record of one kind of fortress piece. Each side holds one per kind; the level
// application overwrites the level-dependent values through the public setters.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

struct BlockKindValues;

class AbsBlockMeta {
 public:
  static constexpr int ID_SAND = 3;
  static constexpr int ID_WOOD = 4;
  static constexpr int ID_BRICK = 5;
  static constexpr int ID_COPPER = 6;
  static constexpr int ID_ROCK = 7;
  static constexpr int ID_IRON = 8;
  static constexpr int ID_SAPPHIRE = 9;
  static constexpr int ID_DIAMOND = 10;
  static constexpr int ID_GEL = 11;
  static constexpr int ID_CANNON = 1001;
  static constexpr int ID_BOWGUN = 1002;
  static constexpr int ID_HEDGEHOG = 1003;
  static constexpr int ID_IRON_TRAP = 1004;
  static constexpr int ID_ROCKET_LAUNCHER = 1005;
  static constexpr int ID_MUD_LAUNCHER = 1006;
  static constexpr int ID_POISON = 1007;
  static constexpr int ID_MAGNET = 1008;

  AbsBlockMeta(const AbsBlockMeta&) = delete;
  AbsBlockMeta& operator=(const AbsBlockMeta&) = delete;
  virtual ~AbsBlockMeta();

  // A new meta of this kind with its construction values, e.g. to read a level row into.
  virtual std::unique_ptr<AbsBlockMeta> NewOfSameKind() const = 0;
  // Takes the level-dependent values of a level row of this kind: Level, HP, Cost, UpgradeCost,
  // DamageRate and, on weapon kinds, the weapon part's.
  virtual void CopyLevelValuesFrom(const AbsBlockMeta& row);

  // Fixed per kind.
  int ID() const;
  const std::string& Name() const;
  const std::string& Desc() const;
  // Damage a carrier takes when it hits a piece of this kind.
  int AttackPowerAgainstBullet() const;
  // Sound of a carrier striking a surviving piece; empty for none.
  const std::string& BulletHitSoundName() const;
  // The piece's picture on the field and in the editor.
  std::string Path() const;
  std::string PathForCraft() const;

  // Level-dependent.
  int Level() const { return level_; }
  void SetLevel(int level) { level_ = level; }
  int HP() const { return hp_; }
  void SetHP(int hp) { hp_ = hp; }
  // Budget cost of one piece in the editor.
  int Cost() const { return cost_; }
  void SetCost(int cost) { cost_ = cost; }
  // Gold price of the next level.
  int UpgradeCost() const { return upgradeCost_; }
  void SetUpgradeCost(int upgradeCost) { upgradeCost_ = upgradeCost; }
  // Multiplier of the damage a carrier deals to the piece.
  float DamageRate() const { return damageRate_; }
  void SetDamageRate(float damageRate) { damageRate_ = damageRate; }

  // Template the piece is built from; writable, but never part of a level row.
  const std::string& PrefabPath() const { return prefabPath_; }
  void SetPrefabPath(std::string prefabPath) { prefabPath_ = std::move(prefabPath); }

 protected:
  explicit AbsBlockMeta(const BlockKindValues& kind);

 private:
  std::string_view FileName() const;
  std::string_view FileNameForCraft() const;

  const int id_;
  const std::string name_;
  const std::string desc_;
  const std::string fileName_;
  const std::string fileNameForCraft_;
  const int attackPowerAgainstBullet_;
  const std::string bulletHitSoundName_;

  int level_ = 0;
  int hp_ = 0;
  int cost_ = 0;
  int upgradeCost_ = 0;
  float damageRate_ = 1.0f;
  std::string prefabPath_;
};
