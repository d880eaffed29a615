// The cannon fires a homing ball at the enemy in its long reach.
#pragma once

#include "battle/unit/kinds/ThrowingMovementCtl.h"

class CannonMovementCtl : public ThrowingMovementCtl {
 public:
  static constexpr const char* BULLET_PREFAB = "Prefabs/Units/Bullet";
  static constexpr engine::Vector3 LocalBulletOffset{-0.113f, 0.43f, 0.0f};

  CannonMovementCtl() : ThrowingMovementCtl(BULLET_PREFAB, LocalBulletOffset) {}

 protected:
  void SetupProjectile(engine::GameObject& projectile, engine::Transform& target) override;
};
