// The carrier a launched unit flies in: it breaks blocks it strikes fast enough and, after its
// flight time or when shot down, drops the real unit where it is.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class Sprite;
class Template;
}  // namespace engine
class AbsUnitMeta;
class BlockCtl;
class CharacterMovementCtl;
class TeamDto;
class UnitStatus;

class BulletCtl : public engine::Component {
 public:
  engine::CircleCollider2D* circleCollider2DForCollision = nullptr;
  // Enabled for piercing carriers only.
  engine::CircleCollider2D* circleCollider2DForTrigger = nullptr;
  // Spawned where a block is hit; optional.
  std::shared_ptr<const engine::Template> hitEffectPrefab;
  std::shared_ptr<const engine::Sprite> bulletThornSprite;

  // Damage a carrier of `power` deals to a block of `damageRate`; halves round to even.
  static int BlockDamage(float damageRate, int power);

  // Prepares the inactive unit and the display copy, then waits in the pool inactive.
  engine::Task<void> SetupAsync(const TeamDto& teamDto, const AbsUnitMeta& unitMeta,
                                std::shared_ptr<const engine::Template> unitInBulletPrefab);
  // Called at launch once the carrier stands at the nose: the ground flag, and the point it
  // leaves from.
  void SetupForShoot(bool ground);

  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  float currentTime = 0.0f;
  bool isGround = true;
  bool isEnoughSpeed = false;
  engine::GameObject* unit() const { return unit_; }
  bool isReleased() const { return released_; }
  float FlightTime() const;

 private:
  engine::Task<void> PrepareUnitAsync();
  void SetupStatus();
  void CreateDisplayCopy(const engine::Template& unitInBulletPrefab);
  void SetupContactMode();
  void PassOutOfLaunchWall();
  void FeelWallsOnceClear();
  void ShowThorn();
  void Release();
  void HitBlock(engine::GameObject& other, engine::Vector2 point);
  void ShowHit(const BlockCtl& block, engine::Vector2 point) const;

  engine::GameObject* unit_ = nullptr;
  engine::Vector3 unitCneterPosOffset;
  // Layers the solid circle never touches (a piercing carrier's: the other side's pieces).
  std::int32_t solidExcludes_ = 0;
  engine::Collider2D* launchWall_ = nullptr;
  std::weak_ptr<void> launchWallAlive_;
  const TeamDto* teamDto = nullptr;
  const AbsUnitMeta* unitMeta = nullptr;
  UnitStatus* unitStatus = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  CharacterMovementCtl* unitMovementCtl = nullptr;
  bool released_ = false;
};
