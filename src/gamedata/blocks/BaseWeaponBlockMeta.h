// The values a weapon block's behaviour reads. A plain part starts at zero with a circle shape;
// each weapon kind has its own part class with its construction values.
#pragma once

#include "gamedata/blocks/WeaponPartValues.h"
#include "gamedata/blocks/WeaponRangeShape.h"
#include "platform/core/Math.h"

class BaseWeaponBlockMeta {
 public:
  BaseWeaponBlockMeta() = default;
  virtual ~BaseWeaponBlockMeta();

  // Level-dependent.
  int AttackPower() const { return values_.attackPower; }
  void SetAttackPower(int attackPower) { values_.attackPower = attackPower; }
  ::WeaponRangeShape WeaponRangeShape() const { return values_.shape; }
  void SetWeaponRangeShape(::WeaponRangeShape shape) { values_.shape = shape; }

  // Fixed per kind. A circle area is Radius around the piece; a box area is Size centred at
  // Offset from the piece, on world axes.
  float Radius() const { return values_.radius; }
  engine::Vector2 Offset() const { return values_.offset; }
  engine::Vector2 Size() const { return values_.size; }
  // Range shown to the player.
  float RangeForDisplay() const;
  // Range the upgrade screen shows: the box's height for a box, else RangeForDisplay.
  float RangeForUpgrade() const;

  // Takes the level-dependent values of a level row's weapon part.
  void CopyLevelValuesFrom(const BaseWeaponBlockMeta& row);

 protected:
  explicit BaseWeaponBlockMeta(const WeaponPartValues& values) : values_(values) {}

 private:
  WeaponPartValues values_;
};

// A kind's weapon part: its values are the weapon part table's row for BlockId.
template <int BlockId>
class WeaponPartKind : public BaseWeaponBlockMeta {
 public:
  WeaponPartKind() : BaseWeaponBlockMeta(WeaponPartValuesOf(BlockId)) {}
};
