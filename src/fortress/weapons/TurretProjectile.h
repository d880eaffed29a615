// What a turret sets up on the projectile it fires.
#pragma once

namespace engine {
class GameObject;
}
class BaseWeaponBlockMeta;
class TeamDto;

class TurretProjectile {
 public:
  virtual ~TurretProjectile() = default;
  // Puts the projectile on the side's weapon layer and aims it at `target`.
  virtual void Init(const TeamDto& teamDto, engine::GameObject& target,
                    const BaseWeaponBlockMeta& part) = 0;
};
