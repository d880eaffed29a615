// The flying carrier in which a unit is launched.
#pragma once

#include <string>

#include "gamedata/bullets/BulletType.h"

// Construction values of a carrier kind; the defaults are the plain carrier's.
struct BulletValues {
  int hp = 0;
  int power = 0;
  std::string fileName;
  ::BulletType bulletType = ::BulletType::Default;
  bool isPiercing = false;
  float unitBulletInScaleCOEF = 0.8f;
};

// Only Power is writable from outside, so it is the one value a level can change.
class BaseBulletMeta {
 public:
  BaseBulletMeta();
  virtual ~BaseBulletMeta();

  ::BulletType BulletType() const { return v_.bulletType; }
  int HP() const { return v_.hp; }
  // Flight time of a ground launch.
  float LifeTime() const { return LIFE_TIME; }
  // Flight time of an air launch, and the span of the aiming preview.
  float LifeTimeForFly() const { return LIFE_TIME_FOR_FLY; }
  // Damage to a struck block, before the block's damage rate.
  int Power() const { return v_.power; }
  void SetPower(int power) { v_.power = power; }
  // Below this speed the carrier damages nothing.
  float SpeedMagnitudeForAttack() const { return SPEED_MAGNITUDE_FOR_ATTACK; }
  bool IsPiercing() const { return v_.isPiercing; }
  float UnitBulletInScaleCOEF() const { return v_.unitBulletInScaleCOEF; }
  // The one carrier template all kinds share.
  std::string PrefabPath() const;

  // Takes the level-dependent values of a level row's carrier.
  void CopyLevelValuesFrom(const BaseBulletMeta& row);

 protected:
  explicit BaseBulletMeta(BulletValues values);
  const std::string& FileName() const { return v_.fileName; }

 private:
  static constexpr float LIFE_TIME = 1.8f;
  static constexpr float LIFE_TIME_FOR_FLY = 0.25f;
  static constexpr float SPEED_MAGNITUDE_FOR_ATTACK = 7.0f;

  BulletValues v_;
};
