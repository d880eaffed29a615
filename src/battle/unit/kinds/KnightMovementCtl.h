// The knight thrusts with its lance at everything in a long box ahead, throwing units back, then
// steps back for a while before it advances again.
#pragma once

#include "battle/unit/CharacterMovementCtl.h"

class KnightMeta;

class KnightMovementCtl : public CharacterMovementCtl {
 public:
  static constexpr float INTERVAL = 3.0f;  // seconds of stepping back after a thrust
  static constexpr const char* ANIM_MOVE_BACK = "IsMovingBack";

  // Where the thrust's hit effect shows; the unit itself when not wired.
  engine::Transform* attackEffectPosTfm = nullptr;

  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta,
             engine::GameObject* soul) override;
  void FixedUpdate() override;
  void OnAttack() override;

  float currentInterval() const { return currentInterval_; }

 protected:
  bool SetStatus() override;
  void ActivateAttack() override;
  void ActivateWalk() override;
  void ActivateWalkBack() override;
  void WalkBack() override;
  void Reset() override;

 private:
  void SetMovingBack(bool movingBack);

  const KnightMeta* knightMeta = nullptr;
  float currentInterval_ = 0.0f;
  engine::Vector2 colliderSizeForAttackStart;
  engine::Vector2 colliderOffsetForAttackStart;
  engine::Vector2 colliderSizeForAttack;
  engine::Vector2 colliderOffsetForAttack;
};
