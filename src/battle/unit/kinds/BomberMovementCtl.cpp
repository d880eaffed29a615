/*
 * Takes the bomber from its release through walking and catching to its explosion. SetStatus looks
 * for a target in the reach box; finding one selects Catch, whose activation step freezes the body
 * and starts the fuse, and whose running step waits for the fuse, hurts the surroundings and then
 * the bomber itself. ChooseTarget serves both the first cling and the later search, so both prefer
 * blocks to crystals. Setup must come first, since the searches need the team and the explosion
 * needs the bomber meta.
 */
#include "battle/unit/kinds/BomberMovementCtl.h"

#include <algorithm>

#include "battle/IVars.h"
#include "battle/TeamDto.h"
#include "battle/unit/UnitMod.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "battle/unit/kinds/UnitKindMod.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace {

double Now() {
  return engine::Time::Get().time();
}

bool IsBlock(ObjType type) {
  return type == ObjType::Block || type == ObjType::WeaponBlock || type == ObjType::ResourceBlock;
}

bool IsCrystal(ObjType type) {
  return type == ObjType::Crystal || type == ObjType::MiniCrystal;
}

}  // namespace

void BomberMovementCtl::Setup(const TeamDto& team, const AbsUnitMeta& meta,
                              engine::GameObject* unitSoul) {
  bomberMeta = &UnitKindMod::MetaAs<BomberMeta>(meta);
  CharacterMovementCtl::Setup(team, meta, unitSoul);
}

// The first activation after set-up is the release from the carrier.
void BomberMovementCtl::OnEnable() {
  // An enable before Setup leaves clingDone_ false, so it does not use up the one chance to cling.
  if (!teamDto || clingDone_)
    return;
  clingDone_ = true;
  ClingToNearbyBlock();
}

void BomberMovementCtl::ClingToNearbyBlock() {
  const engine::Vector2 at = BoxCenter(colliderOffset());
  engine::Collider2D* target =
      ChooseTarget(engine::Physics2D::OverlapCircleAll(at, RADIUS_FOR_INIT_CATCH, mask()));
  if (!target)
    return;
  const engine::Vector2 onto = target->ClosestPoint(transform().position());
  // Keeps the bomber's own z, as the closest point is only two-dimensional.
  transform().SetPosition({onto.x, onto.y, transform().position().z});
}

engine::Collider2D* BomberMovementCtl::ChooseTarget(const std::vector<engine::Collider2D*>& hits) {
  engine::Collider2D* crystal = nullptr;
  for (engine::Collider2D* hit : hits) {
    const IVars* vars = UnitKindMod::VarsOf(*hit);
    if (!vars)
      continue;
    // A block ends the search, while a crystal is only remembered: crystal then block yields the
    // block, and crystal then mini crystal yields the mini crystal.
    if (IsBlock(vars->ObjType()))
      return hit;
    if (IsCrystal(vars->ObjType()))
      crystal = hit;
  }
  return crystal;
}

int BomberMovementCtl::mask() const {
  return teamDto->EnemyFacilityLayerMask();
}

bool BomberMovementCtl::SetStatus() {
  const ActionState before = actionState();
  // The target must be stored before the state is chosen, because ActivateCatch dereferences it.
  SetTarget(ChooseTarget(
      engine::Physics2D::OverlapBoxAll(BoxCenter(colliderOffset()), colliderSize(), 0.0f, mask())));
  // Tested before IsAirborne, so a bomber in mid-air can catch too.
  if (target())
    SetActionState(ActionState::Catch);
  else if (IsAirborne())
    SetActionState(ActionState::Idle);
  else
    SetActionState(ActionState::Walk);
  return actionState() != before;
}

CharacterMovementCtl::Execs BomberMovementCtl::GetExecs() const {
  switch (actionState()) {
    case ActionState::Catch:
      // The pair holds the step that starts the state and the one that carries it on; the casts
      // fit this class's own methods to the Step type.
      return {static_cast<Step>(&BomberMovementCtl::ActivateCatch),
              static_cast<Step>(&BomberMovementCtl::Catch)};
    case ActionState::Jump:
      return {};
    case ActionState::Walk:
    case ActionState::None:
    case ActionState::Idle:
      return CharacterMovementCtl::GetExecs();
    default:
      throw std::logic_error("ActionState未実装です。");
  }
}

void BomberMovementCtl::ActivateCatch() {
  if (animator)
    animator->SetBool(ANIM_CATCH, true);
  // Clears the speed left from walking or falling, so that the body does not drift while it hangs.
  rb->SetVelocity({0.0f, 0.0f});
  UnitMod::SetAttackDirection(transform(), target()->transform(), *teamDto);
  SetCatching(true);
  // Caught at 10.0 s, the bomber explodes on the first call after 10.5 s; at exactly 10.5 it still
  // waits.
  endTime_ = Now() + MAX_TIME;
}

void BomberMovementCtl::Catch() {
  // Without a living target nothing explodes, even when the fuse has run out.
  if (!TargetExists() || Now() <= endTime_)
    return;
  if (explosionEffectPrefab)
    explosionEffectPrefab->Instantiate().transform().SetPosition(transform().position());
  Explode();
  // Comes last because Explode still reads the bomber's centre. Going through TakeDamage lets the
  // death run the handlers registered in UnitStatus.
  unitStatus->TakeDamage(SELF_DESTRUCT_DAMAGE);
}

// Blocks take the attack power, the crystal and weapon or resource blocks their own figure;
// mini crystals are spared. Each object is hit once, whatever its colliders.
void BomberMovementCtl::Explode() {
  // Remembers objects rather than colliders: a block with two colliders in the circle would
  // otherwise take the damage twice.
  std::vector<const engine::GameObject*> struck;
  const engine::Vector2 center = unitVars->CenterPos();
  for (engine::Collider2D* hit : engine::Physics2D::OverlapCircleAll(center, RADIUS, mask())) {
    IVars* vars = UnitKindMod::VarsOf(*hit);
    if (!vars || !vars->UnitStatus() ||
        std::find(struck.begin(), struck.end(), &hit->gameObject()) != struck.end())
      continue;
    struck.push_back(&hit->gameObject());
    switch (vars->ObjType()) {
      case ObjType::Block:
        vars->UnitStatus()->TakeDamage(bomberMeta->AttackPower());
        break;
      case ObjType::Crystal:
      case ObjType::WeaponBlock:
      case ObjType::ResourceBlock:
        vars->UnitStatus()->TakeDamage(bomberMeta->AttackPowerToCrystal());
        break;
      default:
        break;
    }
  }
}

void BomberMovementCtl::Reset() {
  CharacterMovementCtl::Reset();
  if (animator)
    animator->SetBool(ANIM_CATCH, false);
  // Gives back the dynamic body and the solid collider; without this the bomber would stay hanging
  // after leaving Catch.
  SetCatching(false);
}

// While catching, the body hangs where it is and lets everything through.
void BomberMovementCtl::SetCatching(bool catching) {
  const auto type =
      catching ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Dynamic;
  // Sets the body type only when it differs, so repeated resets do not touch it.
  if (rb->bodyType() != type)
    rb->SetBodyType(type);
  collider2D->SetIsTrigger(catching);
}
