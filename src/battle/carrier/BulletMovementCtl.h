// The ball a cannon unit fires: it homes on its target and explodes there, or where it is once
// the target or the cannon is gone.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace engine {
class Collider2D;
class GameObject;
class Template;
class Transform;
}  // namespace engine
class AbsUnitMeta;
class IVars;
class TeamDto;
class UnitVars;

class BulletMovementCtl : public engine::Component {
 public:
  static constexpr float SPEED = 14.0f;

  // Spawned where the ball explodes; optional.
  std::shared_ptr<const engine::Template> explosionEffectPrefab;

  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta, engine::Transform& targetTfm,
             UnitVars& unitVars);

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  bool hasExploded() const { return exploded_; }

 private:
  static bool Exists(const std::weak_ptr<void>& alive, const engine::GameObject* object);
  bool TargetExists() const;
  bool CannonExists() const;
  void Explode();

  engine::Transform* targetTfm = nullptr;
  const AbsUnitMeta* unitMeta = nullptr;
  UnitVars* unitVars = nullptr;
  IVars* targetIVars = nullptr;
  std::weak_ptr<void> targetAlive_;
  std::weak_ptr<void> cannonAlive_;
  bool exploded_ = false;
};
