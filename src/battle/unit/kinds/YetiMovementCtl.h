// The yeti jumps at its foe and lands in a shock wave that hits and throws back everything
// around it.
#pragma once

#include "battle/unit/CharacterMovementCtl.h"

class YetiMeta;

class YetiMovementCtl : public CharacterMovementCtl {
 public:
  float power = 4.0f;  // jump impulse

  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta,
             engine::GameObject* soul) override;
  void OnAttack() override;

 protected:
  void ActivateAttack() override;

 private:
  const YetiMeta* yetiMeta = nullptr;
  engine::Vector2 colliderSizeForImpulseAttack;
  engine::Vector2 colliderOffsetForImpulseAttack;
};
