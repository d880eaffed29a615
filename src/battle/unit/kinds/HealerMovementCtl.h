// The healer serves its own side: it heals damaged allies in reach and walks toward damaged or
// distant ones, across the whole field at its height.
#pragma once

#include <memory>

#include "battle/unit/CharacterMovementCtl.h"

class HealerMovementCtl : public CharacterMovementCtl {
 public:
  static constexpr float CHASABLE_DISTANCE = 1.0f;
  static constexpr engine::Vector3 healSelfPos{-0.4f, 1.04f, 0.0f};
  static constexpr const char* HEAL_SELF_EVENT = "OnHealSelf";

  // Both optional: the glow on the healer at each heal, and the one on the healed ally.
  std::shared_ptr<const engine::Template> healEffectPrefabForSelf;
  std::shared_ptr<const engine::Template> healEffectPrefabForOther;

  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta,
             engine::GameObject* soul) override;
  void OnAttack() override;
  void OnAnimationEvent(const std::string& name) override;

  engine::Transform* targetWalkTfm() const;

 protected:
  int mask() const override;
  bool SetStatus() override;
  engine::Collider2D* CheckEnemyCollision(int layerMask) override;
  void Walk() override;

 private:
  static bool IsDamaged(const engine::Collider2D& collider);
  engine::Transform* FindWalkTarget() const;
  void SetWalkTarget(engine::Transform* target);
  void CreateSelfHealEffect();
  void PlaySelfHealEffect();

  engine::GameObject* healEffectForSelf = nullptr;
  float stageCenterPosX = 0.0f;
  float stageHalfSizeX = 0.0f;
  engine::Transform* targetWalkTfm_ = nullptr;
  std::weak_ptr<void> targetWalkAlive_;
};
