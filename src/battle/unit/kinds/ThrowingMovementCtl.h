// A kind that attacks from afar: at its hit frame it throws a projectile, loaded from its
// template when the unit first becomes active, at the target it faces.
#pragma once

#include <memory>
#include <string>

#include "battle/unit/CharacterMovementCtl.h"
#include "platform/core/Task.h"

class ThrowingMovementCtl : public CharacterMovementCtl {
 public:
  // The projectile template is loaded the first time the unit becomes active.
  void OnEnable() override;
  void OnAttack() override;

  bool projectileLoaded() const { return projectilePrefab_ != nullptr; }

 protected:
  // `localOffset` is where the projectile leaves, in the unit's local space.
  ThrowingMovementCtl(std::string projectileAddress, engine::Vector3 localOffset);

  // Sends the new projectile, already detached at its start, after `target`.
  virtual void SetupProjectile(engine::GameObject& projectile, engine::Transform& target) = 0;

 private:
  engine::Task<void> LoadProjectileAsync();

  std::string projectileAddress_;
  engine::Vector3 localOffset_;
  std::shared_ptr<const engine::Template> projectilePrefab_;
  bool loadStarted_ = false;
};
