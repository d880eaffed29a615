// A turret projectile that homes on its target's centre and acts when it touches that target;
// it goes without effect once the target is gone.
#pragma once

#include <memory>

#include "fortress/weapons/TurretProjectile.h"
#include "fortress/weapons/WeaponTarget.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"

class BaseWeaponBlockMeta;
class TeamDto;

class HomingWeaponMovementCtl : public engine::Component, public TurretProjectile {
 public:
  // Shown where the projectile arrives; optional.
  std::shared_ptr<const engine::Template> hitEffectPrefab;

  // Puts the projectile on the side's weapon layer.
  void Init(const TeamDto& teamDto, engine::GameObject& target,
            const BaseWeaponBlockMeta& part) override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  virtual float Speed() const = 0;
  // Whether the projectile turns to face its flight.
  virtual bool Turns() const = 0;
  // Plays the hit sound and applies the effect.
  virtual void Arrive() = 0;
  // Deals AttackPower to the target.
  void DamageTarget() const;

  const TeamDto& Side() const { return *side_; }
  const BaseWeaponBlockMeta& Part() const { return *part_; }
  const WeaponTarget& Target() const { return target_; }

 private:
  void Touch(engine::GameObject* other);
  void RemoveSelf();

  const TeamDto* side_ = nullptr;
  const BaseWeaponBlockMeta* part_ = nullptr;
  WeaponTarget target_;
  bool arrived_ = false;
};
