// What a weapon block kind adds to its block meta: the weapon part its behaviour reads.
#pragma once

#include <memory>

class BaseWeaponBlockMeta;

class IWeaponBlockMeta {
 public:
  virtual ~IWeaponBlockMeta() = default;

  virtual BaseWeaponBlockMeta& WeaponBlockMeta() = 0;
  virtual const BaseWeaponBlockMeta& WeaponBlockMeta() const = 0;
  // Replaces the part (a level row read with a plain part). Throws std::invalid_argument for
  // no part.
  virtual void SetWeaponBlockMeta(std::unique_ptr<BaseWeaponBlockMeta> part) = 0;
};
