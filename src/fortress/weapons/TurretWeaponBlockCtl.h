// The shared core of the turrets: locks on to one enemy within Radius, keeps it up to
// OUTER_OF_RADIUS_OFFSET beyond, forgets it when it turns stealthy or goes, and fires a
// projectile from the muzzle every interval, turning the nose toward the target.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "fortress/battle/IWeaponBlockCtl.h"
#include "fortress/weapons/WeaponTarget.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BaseWeaponBlockMeta;

class TurretWeaponBlockCtl : public engine::Component, public IWeaponBlockCtl {
 public:
  static constexpr float OUTER_OF_RADIUS_OFFSET = 0.5f;

  std::shared_ptr<const engine::Template> projectilePrefab;
  // Turned toward the target at each shot; optional.
  engine::GameObject* nose = nullptr;
  // Where projectiles appear; the piece itself when null.
  engine::GameObject* muzzle = nullptr;

  void Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) final;
  void Update() override;

  const WeaponTarget& Target() const { return target_; }
  double NextAttackTime() const { return nextAttackTime_; }
  // Degrees counter-clockwise from +x, in [0, 360).
  static float AngleTo(engine::Vector2 from, engine::Vector2 to);

 protected:
  // The behaviour's own part; throws for another class.
  virtual BaseWeaponBlockMeta& TakePart(IWeaponBlockMeta& meta) = 0;
  virtual double Interval() const = 0;
  // The shot's sound; silent by default.
  virtual void PlayShotSound() {}

  const TeamDto& Side() const { return *side_; }
  BaseWeaponBlockMeta& Part() const { return *part_; }

 private:
  void TryKeepTarget();
  void Acquire();
  bool Keeps(IVars* vars) const;
  void Fire();
  void TurnNose();

  // The last search that found no enemy: the physics' query epoch and where the turret stood.
  struct EmptySearch {
    std::uint64_t epoch;
    engine::Vector2 center;
  };

  const TeamDto* side_ = nullptr;
  BaseWeaponBlockMeta* part_ = nullptr;
  WeaponTarget target_;
  double nextAttackTime_ = 0.0;
  std::optional<EmptySearch> emptySearch_;
};
