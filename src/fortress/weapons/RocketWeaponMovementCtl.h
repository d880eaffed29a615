// The rocket: flies to the point where its target's centre was at firing, whatever becomes of
// the target, and blasts every enemy within ATTACKE_RADIUS there.
#pragma once

#include <memory>

#include "fortress/weapons/TurretProjectile.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RocketWeaponMovementCtl : public engine::Component, public TurretProjectile {
 public:
  static constexpr float SPEED = 2.5f;
  static constexpr float ATTACKE_RADIUS = 0.5f;
  static constexpr float DISTANCE_MARGIN_OF_ERROR = 0.1f;

  // Shown at the fixed point until the rocket arrives; optional.
  std::shared_ptr<const engine::Template> lockOnMarkerPrefab;
  // Shown where the rocket explodes; optional.
  std::shared_ptr<const engine::Template> hitEffectPrefab;

  void Init(const TeamDto& teamDto, engine::GameObject& target,
            const BaseWeaponBlockMeta& part) override;
  void Update() override;

  engine::Vector2 TargetPoint() const { return targetPoint_; }

 private:
  void MoveTowardsPoint();
  void Explode();

  const TeamDto* side_ = nullptr;
  const BaseWeaponBlockMeta* part_ = nullptr;
  engine::Vector2 targetPoint_;
  engine::GameObject* marker_ = nullptr;
  // The marker may go first (a one-shot marker template); it is removed only while it lasts.
  std::weak_ptr<void> markerAlive_;
  bool exploded_ = false;
};
