/*
 * Chooses which stored dimension counts as a weapon's range and copies the level-dependent part
 * values.
 */
#include "gamedata/blocks/BaseWeaponBlockMeta.h"

BaseWeaponBlockMeta::~BaseWeaponBlockMeta() = default;

float BaseWeaponBlockMeta::RangeForDisplay() const {
  switch (values_.displayedRange) {
    case DisplayedRange::SizeX:
      return values_.size.x;
    case DisplayedRange::SizeY:
      return values_.size.y;
    case DisplayedRange::Radius:
      break;
  }
  return values_.radius;
}

// The magnet's 2.6 by 0.64 box displays 2.6 but gives 0.64 here; the poison's 1.0 by 2.12 box
// gives 2.12 for both.
float BaseWeaponBlockMeta::RangeForUpgrade() const {
  return WeaponRangeShape() == WeaponRangeShape::Box ? values_.size.y : RangeForDisplay();
}

void BaseWeaponBlockMeta::CopyLevelValuesFrom(const BaseWeaponBlockMeta& row) {
  SetAttackPower(row.AttackPower());
  SetWeaponRangeShape(row.WeaponRangeShape());
}
