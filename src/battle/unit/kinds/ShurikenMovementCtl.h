// The ninja's throwing star: spins along a straight line toward where its target was aimed,
// hurting every enemy it passes through until its short range is spent.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Collider2D;
class Template;
class Transform;
}  // namespace engine
class AbsUnitMeta;
class TeamDto;
class UnitVars;

class ShurikenMovementCtl : public engine::Component {
 public:
  static constexpr float MAX_RANGE = 1.7f;
  static constexpr float SPEED = 3.0f;

  // Spawned where the star hits; optional.
  std::shared_ptr<const engine::Template> attackEffectPrefab;

  void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta, engine::Transform& targetTfm,
             const UnitVars& ninjaVars);

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  engine::Vector3 direction() const { return direction_; }

 private:
  bool IsEnemy(const engine::GameObject& object) const;

  const AbsUnitMeta* unitMeta = nullptr;
  const TeamDto* teamDto = nullptr;
  engine::Vector3 startPos;
  engine::Vector3 direction_;
};
