// Heracles hunts enemy units: on each walk it looks for one at its height anywhere on the field
// and chases it, else advances and looks again a little later.
#pragma once

#include <memory>

#include "battle/unit/CharacterMovementCtl.h"

class HeraclesMovementCtl : public CharacterMovementCtl {
 public:
  static constexpr float CHASE_INTERVAL = 1.5f;

  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta,
             engine::GameObject* soul) override;

  engine::Transform* chaseTarget() const;

 protected:
  void ActivateWalk() override;
  void Walk() override;

 private:
  bool IsLevelWith(const engine::BoxCollider2D& body) const;
  void Chase();
  void Advance();

  engine::Vector2 colliderSizeForChase;
  engine::Vector2 colliderOffsetForChase;
  engine::Transform* chaseTarget_ = nullptr;
  engine::BoxCollider2D* chaseTargetCollider2D = nullptr;
  std::weak_ptr<void> chaseTargetAlive_;
  float currentChaseInterval = 0.0f;
};
