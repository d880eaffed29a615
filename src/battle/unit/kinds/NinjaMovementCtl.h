// The ninja throws stars at enemies in reach and, while it walks, is hidden from the fortress's
// weapons.
#pragma once

#include <vector>

#include "battle/unit/kinds/ThrowingMovementCtl.h"

namespace engine {
class SpriteRenderer;
}

class NinjaMovementCtl : public ThrowingMovementCtl {
 public:
  static constexpr const char* SHURIKEN_PREFAB = "Prefabs/Units/Shuriken";
  static constexpr float STEALTH_ALPHA = 0.5f;
  static constexpr float NORMAL_ALPHA = 1.0f;
  static constexpr engine::Vector3 LocalBulletOffset{-0.113f, 0.33f, 0.0f};

  // The parts made translucent while stealthy.
  std::vector<engine::SpriteRenderer*> srLists;

  NinjaMovementCtl() : ThrowingMovementCtl(SHURIKEN_PREFAB, LocalBulletOffset) {}

 protected:
  void ActivateWalk() override;
  void Reset() override;
  void SetupProjectile(engine::GameObject& projectile, engine::Transform& target) override;

 private:
  void SetStealth(bool stealth);
};
