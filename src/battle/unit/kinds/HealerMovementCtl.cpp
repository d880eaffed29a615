/*
 * Turns the inherited attack cycle into healing by aiming it at the healer's own team layer.
 * SetStatus picks Attack when a damaged ally is in reach, and OnAttack then heals that ally;
 * otherwise it searches the field and walks to what it finds, or idles. The walk target is kept
 * with a lifetime token, so Walk can tell when the ally is gone. Setup must run first, because the
 * field search uses the span measured there.
 */
#include "battle/unit/kinds/HealerMovementCtl.h"

#include <cmath>

#include "battle/IVars.h"
#include "battle/TeamDto.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "battle/unit/kinds/UnitKindMod.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "shell/SoundAction.h"
#include "shell/TagName.h"

void HealerMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                              engine::GameObject* unitSoul) {
  CharacterMovementCtl::Setup(team, meta, unitSoul);
  CreateSelfHealEffect();
  const UnitKindMod::FieldSpan field = UnitKindMod::CurrentFieldSpan();
  stageCenterPosX = (field.right + field.left) / 2.0f;
  // Holds the whole width, as the overlap query takes full sizes: a field from -10 to 10 gives a
  // centre of 0 and a size of 20.
  stageHalfSizeX = field.right - field.left;
}

void HealerMovementCtl::CreateSelfHealEffect() {
  if (!healEffectPrefabForSelf)
    return;
  healEffectForSelf = &healEffectPrefabForSelf->Instantiate(&gameObject());
  healEffectForSelf->transform().SetLocalPosition(healSelfPos);
  // Silences the effect at creation; it plays only when the animation event asks for it.
  if (auto* particles = healEffectForSelf->GetComponentInChildren<engine::ParticleSystem>(true))
    particles->Stop(true);
  // Removes the effect when the healer dies. Clearing the pointer turns a later PlaySelfHealEffect
  // into a no-op.
  unitStatus->AppendOnDestroy([this] {
    if (healEffectForSelf && !healEffectForSelf->isDestroyed())
      healEffectForSelf->scene().Destroy(*healEffectForSelf);
    healEffectForSelf = nullptr;
  });
}

int HealerMovementCtl::mask() const {
  // Turns the layer number into a bit mask: layer 8 becomes 256.
  return 1 << teamDto->Layer();
}

bool HealerMovementCtl::IsDamaged(const engine::Collider2D& collider) {
  const IVars* vars = UnitKindMod::VarsOf(collider);
  // Anything but exactly full counts as damaged; objects without vars or status are ignored.
  return vars && vars->UnitStatus() && vars->UnitStatus()->HPRate() != 1.0f;
}

engine::Collider2D* HealerMovementCtl::CheckEnemyCollision(int layerMask) {
  for (engine::Collider2D* hit : engine::Physics2D::OverlapBoxAll(
           BoxCenter(colliderOffset()), colliderSize(), 0.0f, layerMask)) {
    // The healer's own collider lies on the searched layer, so it must be skipped, and other
    // healers are passed over as well.
    if (&hit->gameObject() == &gameObject() || hit->gameObject().CompareTag(TagName::Healer))
      continue;
    if (IsDamaged(*hit))
      return hit;
  }
  return nullptr;
}

bool HealerMovementCtl::SetStatus() {
  const ActionState before = actionState();
  // Leaves before any search, so the previous target and walk target stay stored while airborne.
  if (IsAirborne()) {
    SetActionState(ActionState::Idle);
    return actionState() != before;
  }
  SetTarget(CheckEnemyCollision(mask()));
  if (target()) {
    SetActionState(ActionState::Attack);
  } else {
    // The field is searched only when nobody in reach needs healing.
    SetWalkTarget(FindWalkTarget());
    SetActionState(targetWalkTfm_ ? ActionState::Walk : ActionState::Idle);
  }
  return actionState() != before;
}

// Over the whole field at the healer's height: the first damaged ally at once, else the first
// ally seen when it is far enough to be worth walking to.
engine::Transform* HealerMovementCtl::FindWalkTarget() const {
  const engine::Vector3 own = transform().position();
  const engine::Vector2 center{stageCenterPosX, own.y + colliderOffset().y};
  const engine::Vector2 size{stageHalfSizeX, colliderSize().y};
  engine::Transform* firstSeen = nullptr;
  for (engine::Collider2D* hit : engine::Physics2D::OverlapBoxAll(center, size, 0.0f, mask())) {
    if (&hit->gameObject() == &gameObject())
      continue;
    if (IsDamaged(*hit))
      return &hit->transform();
    if (!firstSeen)
      firstSeen = &hit->transform();
  }
  // With the healer at x = 0, an unhurt ally at 0.8 gives no target, while one at 3 is followed.
  if (firstSeen && std::abs(firstSeen->position().x - own.x) > CHASABLE_DISTANCE)
    return firstSeen;
  return nullptr;
}

void HealerMovementCtl::SetWalkTarget(engine::Transform* target) {
  targetWalkTfm_ = target;
  // The raw pointer cannot show that its object is gone; the token expires with the object and
  // can.
  targetWalkAlive_ = target ? target->gameObject().lifetime() : std::weak_ptr<void>{};
}

engine::Transform* HealerMovementCtl::targetWalkTfm() const {
  return targetWalkTfm_ && !targetWalkAlive_.expired() ? targetWalkTfm_ : nullptr;
}

void HealerMovementCtl::Walk() {
  const engine::Transform* walkTo = targetWalkTfm();
  const float dx = walkTo ? walkTo->position().x - transform().position().x : 0.0f;
  // Level with the target, or without one, the healer keeps to its team's direction.
  const float d = dx > 0.0f ? 1.0f : dx < 0.0f ? -1.0f : teamDto->Direction().x;
  const engine::Vector3 scale = teamDto->Scale();
  // The x scale opposes the movement: walking right gives -1, walking left gives 1.
  transform().SetLocalScale({-d, scale.y, scale.z});
  // A slow lowers the speed limit but not the force: speed 2 with factor 0.5 is pushed up to 1.
  PushUpTo(unitMeta->Speed() * unitStatus->SlowStatus().factor, {d * unitMeta->Force(), 0.0f});
}

void HealerMovementCtl::OnAttack() {
  // The ally may have vanished since SetStatus chose it.
  if (!TargetExists())
    return;
  auto* vars = target()->gameObject().GetComponent<UnitVars>();
  if (!vars || !vars->UnitStatus())
    return;
  // The meta's attack power serves as the amount healed, and Heal stops at MAX_HP.
  vars->UnitStatus()->Heal(unitMeta->AttackPower());
  if (healEffectPrefabForOther)
    healEffectPrefabForOther->Instantiate().transform().SetPosition(vars->CenterPos());
  if (SoundAction* sound = SoundAction::Instance())
    sound->Heal();
}

void HealerMovementCtl::OnAnimationEvent(const std::string& name) {
  if (name == HEAL_SELF_EVENT)
    PlaySelfHealEffect();
  else
    CharacterMovementCtl::OnAnimationEvent(name);
}

void HealerMovementCtl::PlaySelfHealEffect() {
  if (!healEffectForSelf)
    return;
  if (auto* particles = healEffectForSelf->GetComponentInChildren<engine::ParticleSystem>(true))
    particles->Play();
}
