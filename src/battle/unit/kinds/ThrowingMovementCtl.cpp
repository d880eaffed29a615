/*
 * Loads a projectile template in the background and throws a copy at each attack. OnEnable starts
 * the load, OnAttack creates and places the projectile, and the derived kind aims it in
 * SetupProjectile.
 */
#include "battle/unit/kinds/ThrowingMovementCtl.h"

#include <utility>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

ThrowingMovementCtl::ThrowingMovementCtl(std::string projectileAddress, engine::Vector3 localOffset)
    : projectileAddress_(std::move(projectileAddress)), localOffset_(localOffset) {}

void ThrowingMovementCtl::OnEnable() {
  if (loadStarted_)
    return;
  // Never cleared, so enabling the unit again starts no second load.
  loadStarted_ = true;
  static_cast<void>(LoadProjectileAsync());
}

engine::Task<void> ThrowingMovementCtl::LoadProjectileAsync() {
  // The unit may be gone when the load completes; the token is checked before any member is
  // written.
  const std::weak_ptr<void> alive = gameObject().lifetime();
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  auto prefab = co_await assets.LoadTemplateAsync(projectileAddress_);
  if (!alive.expired())
    projectilePrefab_ = std::move(prefab);
}

// Made as a child so the offset turns with the unit's facing, then left on its own.
void ThrowingMovementCtl::OnAttack() {
  // An attack before the template has arrived throws nothing.
  if (!TargetExists() || !projectilePrefab_)
    return;
  engine::GameObject& projectile = projectilePrefab_->Instantiate(&gameObject());
  projectile.transform().SetLocalPosition(localOffset_);
  projectile.SetParent(nullptr);
  // Comes last because a projectile may take its current position as its start, as the shuriken
  // does.
  SetupProjectile(projectile, target()->transform());
}
