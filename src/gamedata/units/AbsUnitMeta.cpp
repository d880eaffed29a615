/*
 * Splits a unit kind's data into fixed values kept in v_ and stats a level row may overwrite: HP
 * and attack power start as copies, so changing them leaves v_ untouched.
 */
#include "gamedata/units/AbsUnitMeta.h"

#include <stdexcept>
#include <utility>

// hp_ and attackPower_ read v_, which must stay declared before them.
AbsUnitMeta::AbsUnitMeta(UnitValues values, std::unique_ptr<BaseBulletMeta> bulletMeta,
                         std::unique_ptr<AbsCatapultMeta> catapultMeta)
    : v_(std::move(values)),
      hp_(v_.hp),
      attackPower_(v_.attackPower),
      bulletMeta_(std::move(bulletMeta)),
      catapultMeta_(std::move(catapultMeta)) {}

AbsUnitMeta::~AbsUnitMeta() = default;

float AbsUnitMeta::AttackRangeForDisplay() const {
  // A reach of 4.0 shows as 2.0; the default 0.1 fails the comparison and shows as 0.
  return AttackRange() > DEFAULT_ATTACK_RANGE ? AttackRange() * 0.5f : 0.0f;
}

void AbsUnitMeta::SetBulletMeta(std::unique_ptr<BaseBulletMeta> bulletMeta) {
  if (!bulletMeta)
    throw std::invalid_argument("null BulletMeta for unit ID " + std::to_string(ID()));
  bulletMeta_ = std::move(bulletMeta);
}

std::string AbsUnitMeta::PrefabPath() const {
  return "Prefabs/Units/" + prefabName();
}

std::string AbsUnitMeta::SoulPrefabPath() const {
  return "Prefabs/Units/Soul";
}

std::string AbsUnitMeta::IconPath() const {
  return "UnitIcons/" + prefabName();
}

void AbsUnitMeta::CopyLevelValuesFrom(const AbsUnitMeta& row) {
  SetLevel(row.Level());
  SetCost(row.Cost());
  SetUpgradeCost(row.UpgradeCost());
  SetHP(row.HP());
  SetAttackPower(row.AttackPower());
  // Fills the current carrier part, so a later SetBulletMeta drops these values.
  BulletMeta().CopyLevelValuesFrom(row.BulletMeta());
}
