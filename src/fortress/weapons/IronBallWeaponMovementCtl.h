// The iron trap's ball: falls to GROUND_Y, then rolls toward its side's direction until
// |x| passes MAX_X, hitting the other side's units and carriers it meets.
#pragma once

#include <memory>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BaseWeaponBlockMeta;
class TeamDto;

class IronBallWeaponMovementCtl : public engine::Component {
 public:
  static constexpr float GROUND_Y = -3.0f;
  static constexpr float MAX_X = 30.0f;

  engine::Vector3 rotationDirection{3.0f, 0.0f, 0.0f};
  engine::Vector3 torque{0.0f, 0.0f, -240.0f};
  // Shown on each hit at the point of the hit collider closest to the ball; optional.
  std::shared_ptr<const engine::Template> hitEffectPrefab;

  void Init(const TeamDto& teamDto, const BaseWeaponBlockMeta& part);
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  bool IsRolling() const { return rolling_; }

 private:
  void Fall(float dt);
  void Roll(float dt);
  bool IsFoe(int layer) const;

  const TeamDto* side_ = nullptr;
  const BaseWeaponBlockMeta* part_ = nullptr;
  float radius_ = 0.0f;
  float fallSpeed_ = 0.0f;
  bool rolling_ = false;
};
