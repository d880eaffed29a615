/*
 * Runs a unit from its setup to its death, one decision per physics tick. FixedUpdate lets
 * SetStatus pick a state from ground contact and enemies in reach, then runs that state's enter
 * step on a change and its repeated step on each tick. An attack suspends this loop until the
 * animation's events arrive: OnAttack deals the blow and OnAnimExit lets the decisions resume.
 * Setup must come first, because the tick does nothing without a team and the steps use the parts
 * it finds. Death arrives separately, through the callback given to UnitStatus.
 */
#include "battle/unit/CharacterMovementCtl.h"

#include <cmath>
#include <stdexcept>

#include "battle/IVars.h"
#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/FlyCtl.h"
#include "battle/unit/PhysicsGround.h"
#include "battle/unit/UnitMod.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "shell/SoundAction.h"

// Defined here, where PhysicsGround is a complete type, as the unique_ptr member requires for its
// deletion.
CharacterMovementCtl::CharacterMovementCtl() = default;
CharacterMovementCtl::~CharacterMovementCtl() = default;

// Keeps pointers to `team` and `meta`, so both must outlive the unit. The team is stored first
// because SetLayer and FindParts read it.
void CharacterMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                                 engine::GameObject* unitSoul) {
  teamDto = &team;
  transform().SetLocalScale(team.Scale());
  SetLayer();
  unitMeta = &meta;
  soul = unitSoul;
  FindParts();
  unitStatus->Setup(
      meta.HP(), [this] { Die(); }, meta.Level());
  unitVars->Setup(meta);
  kintoun = gameObject().Find(KINTOUN);
  CreateAttackEffect();
  colliderOffset_ = collider2D->offset();
  // Widens only the reach box, not the collider. The box stays centred on the body, so half the
  // range falls on each side: a body 0.6 wide with a range of 0.4 gives a box 1.0 wide, reaching
  // 0.2 past either edge.
  colliderSize_ = {collider2D->size().x + meta.AttackRange(), collider2D->size().y};
  ListenForBattleEnd();
}

void CharacterMovementCtl::FindParts() {
  rb = GetComponent<engine::Rigidbody2D>();
  animator = GetComponent<engine::Animator>();
  collider2D = GetComponent<engine::BoxCollider2D>();
  unitStatus = GetComponent<UnitStatus>();
  unitVars = GetComponent<UnitVars>();
  // The animator is left out of this check: units may lack one, and its uses here test for null.
  if (!rb || !collider2D || !unitStatus || !unitVars)
    throw std::logic_error("ユニットの部品が足りません。");
  physicsGround = std::make_unique<PhysicsGround>(*collider2D, *teamDto);
  // Remembered so that FreeFromPieceOnHead can restore it.
  friction_ = collider2D->friction();
}

// Makes one effect object per unit, which PlaceHitEffect moves and replays for each hit. It is not
// created under the unit, so Die has to remove it separately.
void CharacterMovementCtl::CreateAttackEffect() {
  if (!attackEffectPrefab)
    return;
  engine::GameObject& effect = attackEffectPrefab->Instantiate();
  attackEffect = effect.GetComponentInChildren<engine::ParticleSystem>(true);
  if (attackEffect)
    attackEffect->Stop(true);
}

void CharacterMovementCtl::ListenForBattleEnd() {
  StateObserver::Instance()
      .IsBattleEnd()
      .Subscribe([this](bool ended) {
        // Ignores the "not ended" value and a unit already destroyed. Unlike Die, the end of the
        // battle removes the unit at once, with no soul, sound or report to the spawn panel.
        if (!ended || gameObject().isDestroyed())
          return;
        SetEnabled(false);
        gameObject().scene().Destroy(gameObject());
      })
      .AddTo(gameObject());
}

void CharacterMovementCtl::SetLayer() {
  gameObject().SetLayer(teamDto->Layer());
}

int CharacterMovementCtl::mask() const {
  return teamDto->EnemyLayerMask() | teamDto->EnemyFacilityLayerMask();
}

void CharacterMovementCtl::FixedUpdate() {
  if (!teamDto)
    return;
  // Runs before the skip below, so the friction follows the piece on the head even during an
  // attack animation.
  FreeFromPieceOnHead();
  if (ShouldSkip())
    return;
  const bool changed = SetStatus();
  const Execs execs = GetExecs();
  if (changed) {
    // Must precede the enter step: Reset clears the moving flag, which ActivateWalk may then set
    // again.
    Reset();
    // Flying units drop their speed at every change of state; ground units keep their momentum.
    if (!isGround_)
      rb->SetVelocity({0.0f, 0.0f});
    if (execs.enter)
      (this->*execs.enter)();
  }
  if (execs.each)
    (this->*execs.each)();
}

bool CharacterMovementCtl::SetStatus() {
  const ActionState before = actionState_;
  if (IsAirborne()) {
    actionState_ = ActionState::Idle;
  } else {
    // The target is looked up afresh on each tick that decides, so the unit returns to walking
    // once nothing is in reach.
    SetTarget(CheckEnemyCollision(mask()));
    actionState_ = target_ ? ActionState::Attack : ActionState::Walk;
  }
  return actionState_ != before;
}

CharacterMovementCtl::Execs CharacterMovementCtl::GetExecs() const {
  switch (actionState_) {
    case ActionState::Walk:
      return {&CharacterMovementCtl::ActivateWalk, &CharacterMovementCtl::Walk};
    case ActionState::Attack:
      return {&CharacterMovementCtl::ActivateAttack, nullptr};
    case ActionState::WalkBack:
      return {&CharacterMovementCtl::ActivateWalkBack, &CharacterMovementCtl::WalkBack};
    case ActionState::None:
    case ActionState::Idle:
      return {};
    // Catch and Jump end up here; a kind that uses them has to override GetExecs.
    default:
      throw std::logic_error("ActionState未実装です。");
  }
}

// Pieces the reach box misses are fought too when they hold the unit for good: one that fell on
// its head, or, once it cannot walk on, the one it stands on (the crystal at the far wall, say).
engine::Collider2D* CharacterMovementCtl::CheckEnemyCollision(int layerMask) {
  if (engine::Collider2D* inReach =
          engine::Physics2D::OverlapBox(BoxCenter(colliderOffset_), colliderSize_, 0.0f, layerMask))
    return inReach;
  engine::Collider2D* holding = PieceOnHead();
  if (!holding && IsHeldUp())
    holding = PieceUnderFeet();
  // The probes look on the enemy facility layers, but the caller's mask still has the last word. A
  // piece on layer 9, for example, counts only if bit 512 is set.
  return holding && (layerMask & (1 << holding->layer())) ? holding : nullptr;
}

bool CharacterMovementCtl::IsHeldUp() const {
  // SetStatus asks this before it overwrites the state, so this is the previous tick's state. A
  // unit that has just begun to walk has therefore had one push, worth 0.2, before it is measured
  // against 0.05.
  return actionState_ == ActionState::Walk && std::abs(rb->velocity().x) < HELD_UP_SPEED;
}

engine::Collider2D* CharacterMovementCtl::PieceOnHead() const {
  const engine::Rect body = collider2D->bounds();
  const std::uint64_t epoch = engine::Physics2D::QueryEpoch();
  // A tick can ask twice, from FreeFromPieceOnHead and from CheckEnemyCollision; the second call
  // reuses the answer, a null one included. A new epoch or a moved body forces a new query, so an
  // old piece pointer is not handed out.
  if (!headAnswer_ || headAnswer_->epoch != epoch || !(headAnswer_->body == body))
    headAnswer_ = HeadAnswer{epoch, body, FindPieceOnHead(body)};
  return headAnswer_->piece;
}

// The probe reaches a little past the body on both sides, so a piece resting on a corner of the
// head counts too; a piece beside the unit does not.
engine::Collider2D* CharacterMovementCtl::FindPieceOnHead(const engine::Rect& body) const {
  // For a body whose top is at 1.0 the probe covers heights 1.00 to 1.06 and reaches 0.06 past
  // each side.
  const engine::Vector2 probeCenter{body.center().x, body.yMax() + HEAD_PROBE_HEIGHT / 2.0f};
  const engine::Vector2 probeSize{body.width + 2.0f * HEAD_PROBE_HEIGHT, HEAD_PROBE_HEIGHT};
  engine::Collider2D* piece = engine::Physics2D::OverlapBox(probeCenter, probeSize, 0.0f,
                                                            teamDto->EnemyFacilityLayerMask());
  // Compares the piece's bottom edge with the head. With the top at 1.0 the limit is 0.98: a piece
  // resting at 1.02 passes, one standing beside the unit with its bottom at 0 does not.
  const bool above = piece && piece->bounds().y >= body.yMax() - HEAD_CONTACT_SLACK;
  return above ? piece : nullptr;
}

engine::Collider2D* CharacterMovementCtl::PieceUnderFeet() const {
  const engine::Rect body = collider2D->bounds();
  const engine::Vector2 probeCenter{body.center().x, body.y - HEAD_PROBE_HEIGHT / 2.0f};
  engine::Collider2D* piece = engine::Physics2D::OverlapBox(
      probeCenter, {body.width, HEAD_PROBE_HEIGHT}, 0.0f, teamDto->EnemyFacilityLayerMask());
  // Here the piece's top edge is compared: for feet at 2.0 it may be no higher than 2.02. The
  // probe is only as wide as the body.
  const bool below = piece && piece->bounds().yMax() <= body.y + HEAD_CONTACT_SLACK;
  return below ? piece : nullptr;
}

void CharacterMovementCtl::FreeFromPieceOnHead() {
  const bool pinned = PieceOnHead() != nullptr;
  // Touches the collider only when the pinned state flips.
  if (pinned == pinned_)
    return;
  pinned_ = pinned;
  collider2D->SetFriction(pinned ? 0.0f : friction_);
}

void CharacterMovementCtl::SetTarget(engine::Collider2D* target) {
  target_ = target;
  // The weak pointer lets TargetExists notice that the target is gone without following the raw
  // pointer.
  targetAlive_ = target ? target->gameObject().lifetime() : std::weak_ptr<void>{};
}

bool CharacterMovementCtl::TargetExists() const {
  return target_ && !targetAlive_.expired();
}

void CharacterMovementCtl::SetMoving(bool moving) {
  if (animator)
    animator->SetBool(IS_MOVING, moving);
}

void CharacterMovementCtl::ActivateWalk() {
  if (isGround_)
    SetMoving(true);
}

void CharacterMovementCtl::Walk() {
  // Set again on every tick, so a scale changed during an attack does not last into the walk.
  transform().SetLocalScale(teamDto->Scale());
  // Slowing lowers the speed limit, not the push: a speed of 2 with a factor of 0.5 stops the
  // pushing at 1.
  PushUpTo(unitMeta->Speed() * unitStatus->SlowStatus().factor,
           teamDto->Direction() * unitMeta->Force());
}

bool CharacterMovementCtl::IsAirborne() const {
  // `isGround_` tells a ground unit from a flying one, not whether it touches the floor. A flying
  // unit is thus never airborne here and looks for enemies straight away.
  return isGround_ && !physicsGround->IsGround();
}

engine::Vector2 CharacterMovementCtl::BoxCenter(engine::Vector2 offset) const {
  return engine::Vector2{transform().position()} + offset;
}

void CharacterMovementCtl::PushUpTo(float speed, engine::Vector2 force) {
  // The limit counts speed in either direction, so a unit thrown backwards faster than `speed`
  // gets no push until it slows down.
  if (speed > std::abs(rb->velocity().x))
    rb->AddForce(force);
}

void CharacterMovementCtl::Reset() {
  SetMoving(false);
}

void CharacterMovementCtl::ActivateAttack() {
  // Stops FixedUpdate from deciding until OnAnimExit clears it.
  isAnimating = true;
  if (animator)
    animator->SetTrigger(TRIGGER_ATTACK);
  // Needs a target; SetStatus enters Attack only when it has found one.
  UnitMod::SetAttackDirection(transform(), target_->transform(), *teamDto);
}

void CharacterMovementCtl::SoundAttack() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->AttackPunch();
}

void CharacterMovementCtl::OnAttack() {
  // Ticks pass between choosing the target and the hit frame, so the target may have gone by now.
  if (!TargetExists())
    return;
  const IVars* vars = target_->gameObject().GetComponent<IVars>();
  if (!vars || !vars->UnitStatus())
    return;
  vars->UnitStatus()->TakeDamage(AttackPowerAgainst(*vars));
  SoundAttack();
  // Read after the damage, so only a target that survives the blow shows the hit effect.
  if (vars->UnitStatus()->HPPercent() > 0.0f)
    PlaceHitEffect(*target_, *vars);
}

int CharacterMovementCtl::AttackPowerAgainst(const IVars&) const {
  return unitMeta->AttackPower();
}

void CharacterMovementCtl::PlaceHitEffect(const engine::Collider2D& hit, const IVars& vars) {
  if (!attackEffect)
    return;
  engine::Vector3 at = hit.transform().position();
  // On a crystal the effect goes to the nearest point of its surface horizontally and to the
  // attacker's own height; on other targets it goes to their position.
  if (vars.ObjType() == ObjType::Crystal || vars.ObjType() == ObjType::MiniCrystal)
    at = {hit.ClosestPoint(transform().position()).x, unitVars->CenterPos().y, 0.0f};
  attackEffect->transform().SetPosition(at);
  attackEffect->Play();
}

void CharacterMovementCtl::OnAnimExit() {
  SetTarget(nullptr);
  isAnimating = false;
  // None differs from whatever SetStatus picks next, so a unit still facing an enemy enters Attack
  // anew and strikes again.
  actionState_ = ActionState::None;
}

void CharacterMovementCtl::OnAnimationEvent(const std::string& name) {
  if (name == "OnAttack")
    OnAttack();
  else if (name == "OnAnimExit")
    OnAnimExit();
}

void CharacterMovementCtl::KnockBack(engine::Transform& targetTfm,
                                     engine::Vector2 knockingDirection, float knockingPower) {
  auto* targetRb = targetTfm.gameObject().GetComponent<engine::Rigidbody2D>();
  if (!targetRb)
    return;
  const engine::Vector2 n = knockingDirection.Normalized();
  const float c =
      UnitMod::GetScaleCoef(transform().position(), targetTfm.position(), teamDto->Scale());
  // Only the horizontal part is mirrored. Direction (3, 4) normalises to (0.6, 0.8), so a power of
  // 5 gives the impulse (3c, 4).
  targetRb->AddForce({n.x * c * knockingPower, n.y * knockingPower}, engine::ForceMode2D::Impulse);
}

void CharacterMovementCtl::TakeBlock(engine::Vector2 force, float maxSpeed) {
  const float vx = rb->velocity().x;
  const bool sameWay = (force.x > 0.0f && vx > 0.0f) || (force.x < 0.0f && vx < 0.0f);
  // With a limit of 2, a unit moving right at 3 ignores a push to the right but still takes one to
  // the left.
  if (sameWay && std::abs(vx) > maxSpeed)
    return;
  rb->AddForce(force);
}

void CharacterMovementCtl::SetupForFly() {
  // From here on IsAirborne is false and state changes zero the velocity. Needs Setup to have run,
  // since that is where `kintoun` is looked up.
  isGround_ = false;
  if (kintoun)
    kintoun->SetActive(true);
  if (auto* fly = GetComponent<FlyCtl>())
    fly->SetEnabled(true);
}

void CharacterMovementCtl::Die() {
  // A unit already destroyed, or one that falls after the battle has ended, leaves no soul and is
  // not reported.
  if (gameObject().isDestroyed() || StateObserver::Instance().IsBattleEnd().Value())
    return;
  if (const auto& panel = StateObserver::Instance().SpawnPanelModel())
    panel->OnUnitDied();
  if (attackEffect)
    Destroyer::Instance().Exec(attackEffect->gameObject());
  if (SoundAction* sound = SoundAction::Instance())
    sound->UnitkDestroy();
  if (soul) {
    // Has to happen before the Destroyer lifts the unit far above the field, or the soul would
    // appear up there.
    soul->transform().SetPosition(transform().position());
    soul->SetActive(true);
  }
  Destroyer::Instance().Exec(gameObject());
  // The object lingers for a moment before its removal; disabling the component keeps it from
  // acting meanwhile.
  SetEnabled(false);
}
