// The frame every unit kind shares: a per-physics-tick state machine that lands, walks toward the
// enemy side, attacks the first enemy in reach and dies. Kinds override single steps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Template;
class Rigidbody2D;
class BoxCollider2D;
class Collider2D;
class ParticleSystem;
class Transform;
}  // namespace engine
class TeamDto;
class AbsUnitMeta;
class UnitStatus;
class UnitVars;
class PhysicsGround;
class IVars;

class CharacterMovementCtl : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  enum class ActionState : std::int32_t {
    None = 0,
    Idle = 1,
    Walk = 2,
    Attack = 3,
    WalkBack = 4,
    Catch = 5,
    Jump = 6
  };
  using Step = void (CharacterMovementCtl::*)();
  // What a state does when entered and on every tick in it; null for nothing.
  struct Execs {
    Step enter = nullptr;
    Step each = nullptr;
  };

  static constexpr const char* IS_MOVING = "IsMoving";
  static constexpr const char* TRIGGER_ATTACK = "TriggerAttack";
  static constexpr const char* KINTOUN = "E_Kintoun";
  // Height of the probe above the body box that finds a piece resting on the unit's head; resting
  // boxes keep a gap of two polygon skins (0.02).
  static constexpr float HEAD_PROBE_HEIGHT = 0.06f;
  // How far a piece resting on the head (or carrying the unit) may reach into the body box.
  static constexpr float HEAD_CONTACT_SLACK = 0.02f;
  // A walking unit slower than this is held up: one tick of its push gives it 0.2.
  static constexpr float HELD_UP_SPEED = 0.05f;

  // The kind's hit effect; optional.
  std::shared_ptr<const engine::Template> attackEffectPrefab;

  CharacterMovementCtl();
  ~CharacterMovementCtl() override;

  // Called once by the carrier that created the unit; `soul` is the unit's inactive ghost.
  virtual void Setup(const TeamDto& teamDto, const AbsUnitMeta& unitMeta, engine::GameObject* soul);
  // Called when an air launch releases the unit.
  void SetupForFly();
  // Pushes toward `force` unless already moving that way faster than maxSpeed.
  void TakeBlock(engine::Vector2 force, float maxSpeed);
  // Throws the target back along `knockingDirection`, mirrored for a target on the right.
  void KnockBack(engine::Transform& targetTfm, engine::Vector2 knockingDirection,
                 float knockingPower);
  bool ShouldSkip() const { return isAnimating; }
  // The attack animation's hit frame and end.
  virtual void OnAttack();
  void OnAnimExit();

  void FixedUpdate() override;
  void OnAnimationEvent(const std::string& name) override;

  ActionState actionState() const { return actionState_; }
  engine::Collider2D* target() const { return target_; }
  bool isGround() const { return isGround_; }
  engine::Vector2 colliderSize() const { return colliderSize_; }
  engine::Vector2 colliderOffset() const { return colliderOffset_; }

 protected:
  // The layers enemies are looked for on.
  virtual int mask() const;
  // Decides this tick's state; true when it changed.
  virtual bool SetStatus();
  virtual Execs GetExecs() const;
  virtual void SetLayer();
  virtual engine::Collider2D* CheckEnemyCollision(int layerMask);
  virtual void ActivateWalk();
  virtual void Walk();
  virtual void ActivateWalkBack() {}
  virtual void WalkBack() {}
  virtual void Reset();
  virtual void ActivateAttack();
  virtual void SoundAttack();
  // The damage of one melee hit on `target`.
  virtual int AttackPowerAgainst(const IVars& target) const;

  void SetActionState(ActionState state) { actionState_ = state; }
  // A ground unit that does not touch the floor or an enemy block yet.
  bool IsAirborne() const;
  // The world centre of a box at `offset` from the unit's position.
  engine::Vector2 BoxCenter(engine::Vector2 offset) const;
  // Applies `force` while the unit is slower than `speed` horizontally.
  void PushUpTo(float speed, engine::Vector2 force);
  void SetTarget(engine::Collider2D* target);
  bool TargetExists() const;
  // An enemy piece resting on the unit's head (it fell when the piece under it broke); null when
  // there is none. Such a piece lies just above the reach box.
  engine::Collider2D* PieceOnHead() const;
  // The enemy piece the unit stands on; null when it stands on something else.
  engine::Collider2D* PieceUnderFeet() const;
  // Walking, but not getting anywhere.
  bool IsHeldUp() const;
  void SetMoving(bool moving);

  bool isAnimating = false;
  const TeamDto* teamDto = nullptr;
  const AbsUnitMeta* unitMeta = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  engine::Animator* animator = nullptr;
  engine::BoxCollider2D* collider2D = nullptr;
  UnitStatus* unitStatus = nullptr;
  UnitVars* unitVars = nullptr;
  engine::ParticleSystem* attackEffect = nullptr;
  engine::GameObject* kintoun = nullptr;
  engine::GameObject* soul = nullptr;
  std::unique_ptr<PhysicsGround> physicsGround;

 private:
  void FindParts();
  void CreateAttackEffect();
  void ListenForBattleEnd();
  void Die();
  void PlaceHitEffect(const engine::Collider2D& hit, const IVars& vars);
  // A unit pinned under a piece slides out from under it: no friction while a piece rests on it.
  void FreeFromPieceOnHead();
  engine::Collider2D* FindPieceOnHead(const engine::Rect& body) const;

  engine::Vector2 colliderSize_;
  engine::Vector2 colliderOffset_;
  bool isGround_ = true;
  bool pinned_ = false;
  float friction_ = 0.0f;
  ActionState actionState_ = ActionState::None;
  engine::Collider2D* target_ = nullptr;
  std::weak_ptr<void> targetAlive_;
  // The last look for a piece on the head: it holds while the physics' query epoch and the body
  // box are unchanged.
  struct HeadAnswer {
    std::uint64_t epoch;
    engine::Rect body;
    engine::Collider2D* piece;
  };
  mutable std::optional<HeadAnswer> headAnswer_;
};
