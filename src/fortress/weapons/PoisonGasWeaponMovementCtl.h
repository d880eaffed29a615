// The poison cloud: for LIFETIME seconds, every INTERVAL at most, damages every enemy inside
// its box.
#pragma once

#include "platform/core/Component.h"

class BaseWeaponBlockMeta;
class TeamDto;

class PoisonGasWeaponMovementCtl : public engine::Component {
 public:
  static constexpr double INTERVAL = 0.5;
  static constexpr double LIFETIME = 25.0;

  void Init(const TeamDto& teamDto, const BaseWeaponBlockMeta& part);
  void Update() override;

 private:
  void Attack(double now);

  const TeamDto* side_ = nullptr;
  const BaseWeaponBlockMeta* part_ = nullptr;
  double nextAttackTime_ = 0.0;
  double endTime_ = 0.0;
};
