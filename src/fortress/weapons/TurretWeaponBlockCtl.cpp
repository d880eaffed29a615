/*
 * Alternates between searching for an enemy and shooting at it, doing one or the other in an
 * update once the reload time has passed. A fresh lock is therefore fired on in a later update,
 * after its state and distance are checked again. Init must come first, as Update idles without a
 * part.
 */
#include "fortress/weapons/TurretWeaponBlockCtl.h"

#include <cmath>

#include "battle/TeamDto.h"
#include "fortress/weapons/TurretProjectile.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace {
double Now() {
  return engine::Time::Get().time();
}
}  // namespace

void TurretWeaponBlockCtl::Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) {
  part_ = &TakePart(iWeaponBlockMeta);
  side_ = &teamDto;
  nextAttackTime_ = Now();
}

void TurretWeaponBlockCtl::Update() {
  if (!part_ || nextAttackTime_ >= Now())
    return;
  if (target_.Exists())
    TryKeepTarget();
  else
    Acquire();
}

void TurretWeaponBlockCtl::TryKeepTarget() {
  // Dropping the target leaves the reload time alone, so the next update can search at once.
  if (Keeps(target_.Vars()))
    Fire();
  else
    target_ = WeaponTarget();
}

bool TurretWeaponBlockCtl::Keeps(IVars* vars) const {
  if (!vars || vars->ObjState() != ObjState::Default)
    return false;
  const float distance = engine::Vector2::Distance(transform().position(), target_.Position());
  // The margin stops a target at the edge from being lost: with Radius 3 it is held up to 3.5.
  return distance <= part_->Radius() + OUTER_OF_RADIUS_OFFSET;
}

// A search that found nobody is not repeated until the physics could answer otherwise (the next
// tick, or a collider that came or went) or the turret has moved.
void TurretWeaponBlockCtl::Acquire() {
  const engine::Vector2 center = transform().position();
  const std::uint64_t epoch = engine::Physics2D::QueryEpoch();
  if (emptySearch_ && emptySearch_->epoch == epoch && emptySearch_->center == center)
    return;
  engine::Collider2D* hit =
      engine::Physics2D::OverlapCircle(center, part_->Radius(), side_->EnemyLayerMask());
  emptySearch_.reset();
  if (!hit) {
    emptySearch_ = EmptySearch{epoch, center};
    return;
  }
  WeaponTarget candidate(hit->gameObject());
  // A hit rejected here leaves no empty-search record, so the next update queries again.
  if (candidate.Vars() && candidate.Vars()->ObjState() == ObjState::Default)
    target_ = candidate;
}

void TurretWeaponBlockCtl::Fire() {
  // Counted from the actual shot, so a late frame causes no catch-up: due at 5.0, fired at 5.2, an
  // interval of 1 gives 6.2.
  nextAttackTime_ = Now() + Interval();
  if (projectilePrefab) {
    engine::GameObject& projectile = projectilePrefab->Instantiate();
    projectile.transform().SetPosition((muzzle ? muzzle->transform() : transform()).position());
    projectile.transform().SetRotationZ(0.0f);
    // Dereferencing Object() relies on Keeps having just seen non-null Vars, which needs an
    // existing target.
    if (auto* flight = projectile.GetComponent<TurretProjectile>())
      flight->Init(*side_, *target_.Object(), *part_);
  }
  PlayShotSound();
  TurnNose();
}

void TurretWeaponBlockCtl::TurnNose() {
  if (nose)
    nose->transform().SetRotationZ(AngleTo(transform().position(), target_.Center()));
}

float TurretWeaponBlockCtl::AngleTo(engine::Vector2 from, engine::Vector2 to) {
  // atan2 yields -180 to 180 degrees, so straight down, -90, becomes 270.
  float degrees = std::atan2(to.y - from.y, to.x - from.x) * engine::mathf::kRad2Deg;
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}
