/*
 * Holds a carrier's construction values and lets a level row change one of them.
 */
#include "gamedata/bullets/BaseBulletMeta.h"

#include <utility>

BaseBulletMeta::BaseBulletMeta() = default;

BaseBulletMeta::BaseBulletMeta(BulletValues values) : v_(std::move(values)) {}

BaseBulletMeta::~BaseBulletMeta() = default;

std::string BaseBulletMeta::PrefabPath() const {
  return "Prefabs/Bullet";
}

// Hit points, look, piercing and scale remain those of this carrier.
void BaseBulletMeta::CopyLevelValuesFrom(const BaseBulletMeta& row) {
  SetPower(row.Power());
}
