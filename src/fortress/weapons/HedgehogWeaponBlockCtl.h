// The hedgehog: every INTERVAL at most, damages every enemy within Radius of the piece.
#pragma once

#include <memory>

#include "fortress/battle/IWeaponBlockCtl.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"

class BaseWeaponBlockMeta;

class HedgehogWeaponBlockCtl : public engine::Component, public IWeaponBlockCtl {
 public:
  static constexpr double INTERVAL = 0.5;

  // Shown on each hit enemy at the point of its collider closest to the piece; optional.
  std::shared_ptr<const engine::Template> hitEffectPrefab;

  void Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) override;
  void Update() override;

 private:
  const TeamDto* side_ = nullptr;
  const BaseWeaponBlockMeta* part_ = nullptr;
  double nextAttackTime_ = 0.0;
};
