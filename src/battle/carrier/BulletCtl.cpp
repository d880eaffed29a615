/*
 * Prepares a carrier ahead of its launch, flies it and swaps it for the real unit at the end.
 * SetupAsync must run first, because Update and the contact handlers use unitMeta unchecked.
 * SetupForShoot then picks the flight time and lets the carrier out of its launch wall, while
 * Update counts the time and records whether the speed suffices for an attack. Contacts reach
 * HitBlock by one of two routes, solid collisions for ordinary carriers and trigger contacts for
 * piercing ones. The end of the flight and the loss of all hit points both lead to Release, after
 * which released_ keeps the carrier inert.
 */
#include "battle/carrier/BulletCtl.h"

#include <cmath>

#include "battle/TeamDto.h"
#include "battle/unit/CharacterMovementCtl.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/BlockCtl.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/LayerName.h"
#include "shell/SoundAction.h"

int BulletCtl::BlockDamage(float damageRate, int power) {
  // A float product, so 0.7 x 25 is the half 17.5; the default rounding mode sends halves to
  // the even neighbour.
  const float rated = damageRate * static_cast<float>(power);
  // So 17.5 becomes 18, while 0.5 x 25 = 12.5 becomes 12.
  return static_cast<int>(std::nearbyint(rated));
}

engine::Task<void> BulletCtl::SetupAsync(
    const TeamDto& team, const AbsUnitMeta& meta,
    std::shared_ptr<const engine::Template> unitInBulletPrefab) {
  // Both are kept as plain pointers, so the side and the meta must outlive the carrier.
  teamDto = &team;
  unitMeta = &meta;
  gameObject().SetLayer(team.AllyBulletLayer());
  rb = GetComponent<engine::Rigidbody2D>();
  gameObject().SetActive(false);
  ShowThorn();
  // Must finish before CreateDisplayCopy, which places the copy by the offset measured from the
  // unit.
  co_await PrepareUnitAsync();
  SetupStatus();
  if (unitInBulletPrefab)
    CreateDisplayCopy(*unitInBulletPrefab);
  SetupContactMode();
}

void BulletCtl::ShowThorn() {
  if (unitMeta->BulletMeta().BulletType() != BulletType::Thorn)
    return;
  if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    renderer->SetSprite(bulletThornSprite);
}

engine::Task<void> BulletCtl::PrepareUnitAsync() {
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  auto unitPrefab = co_await assets.LoadTemplateAsync(unitMeta->PrefabPath());
  auto soulPrefab = co_await assets.LoadTemplateAsync(unitMeta->SoulPrefabPath());
  const engine::Vector3 at = transform().position();
  unit_ = &unitPrefab->Instantiate();
  unit_->transform().SetPosition(at);
  engine::GameObject& soul = soulPrefab->Instantiate();
  soul.transform().SetPosition(at);
  soul.SetActive(false);
  unitMovementCtl = unit_->GetComponent<CharacterMovementCtl>();
  if (unitMovementCtl)
    unitMovementCtl->Setup(*teamDto, *unitMeta, &soul);
  // Deactivated only after its movement control is set up; Release activates it again.
  unit_->SetActive(false);
  const auto* box = unit_->GetComponent<engine::BoxCollider2D>();
  // Half the box height, from the unit's origin up to its centre: a box 2 high gives (0, 1, 0),
  // and no box gives no offset.
  unitCneterPosOffset = {0.0f, box ? box->size().y / 2.0f : 0.0f, 0.0f};
}

void BulletCtl::SetupStatus() {
  unitStatus = GetComponent<UnitStatus>();
  if (!unitStatus)
    unitStatus = &gameObject().AddComponent<UnitStatus>();
  // These are the carrier's own hit points, apart from the unit's; running out of them drops the
  // unit early through Release.
  unitStatus->Setup(
      unitMeta->BulletMeta().HP(), [this] { Release(); }, unitMeta->Level());
}

void BulletCtl::CreateDisplayCopy(const engine::Template& unitInBulletPrefab) {
  const float coef = unitMeta->BulletMeta().UnitBulletInScaleCOEF();
  engine::GameObject& copy = unitInBulletPrefab.Instantiate(&gameObject());
  copy.SetActive(true);
  copy.transform().SetLocalScale({coef, coef, coef});
  // The offset shrinks with the copy, so the figure's centre stays on the carrier: a box 2 high at
  // scale 0.5 puts the copy at y = -0.5.
  copy.transform().SetLocalPosition(unitCneterPosOffset * -coef);
}

// A piercing carrier meets blocks through its trigger only; its solid circle still rests on the
// floor and stops at the walls, but never touches the other side's pieces.
void BulletCtl::SetupContactMode() {
  const bool piercing = unitMeta->BulletMeta().IsPiercing();
  if (circleCollider2DForTrigger)
    circleCollider2DForTrigger->SetEnabled(piercing);
  // Kept in a field because the launch wall's layer is later added to this mask and taken out
  // again.
  solidExcludes_ = piercing ? teamDto->EnemyFacilityLayerMask() : 0;
  if (circleCollider2DForCollision)
    circleCollider2DForCollision->SetExcludeLayers(solidExcludes_);
}

// The catapult stands in its side wall, so a carrier starts inside that wall: it leaves the wall
// freely and feels walls again once it is clear of it.
void BulletCtl::PassOutOfLaunchWall() {
  launchWall_ = nullptr;
  if (!circleCollider2DForCollision)
    return;
  engine::Collider2D* wall =
      engine::Physics2D::OverlapPoint(transform().position(), LayerName::DefaultMask);
  // Only a solid collider without a rigidbody counts as the launch wall; anything else at the nose
  // leaves the mask as it is.
  if (!wall || wall->attachedRigidbody() || wall->isTrigger())
    return;
  launchWall_ = wall;
  launchWallAlive_ = wall->gameObject().lifetime();
  // Excludes the wall's whole layer, not just this collider: a wall on layer 3 adds the bit 8 to
  // the mask.
  circleCollider2DForCollision->SetExcludeLayers(solidExcludes_ | (1 << wall->layer()));
}

void BulletCtl::FeelWallsOnceClear() {
  if (!launchWall_)
    return;
  const engine::Vector2 at = transform().position();
  // launchWall_ is set only when the solid circle exists, so the circle needs no null check here.
  const float radius = circleCollider2DForCollision->radius();
  // Expiry is tested first so that a destroyed wall is not touched. With a radius of 0.5, a wall
  // 0.4 away is still ignored and one 0.6 away ends the exception.
  if (!launchWallAlive_.expired() && (launchWall_->ClosestPoint(at) - at).Magnitude() <= radius)
    return;
  launchWall_ = nullptr;
  circleCollider2DForCollision->SetExcludeLayers(solidExcludes_);
}

void BulletCtl::SetupForShoot(bool ground) {
  isGround = ground;
  PassOutOfLaunchWall();
}

float BulletCtl::FlightTime() const {
  const BaseBulletMeta& bullet = unitMeta->BulletMeta();
  return isGround ? bullet.LifeTime() : bullet.LifeTimeForFly();
}

void BulletCtl::Update() {
  if (released_)
    return;
  currentTime += static_cast<float>(engine::Time::Get().deltaTime());
  if (FlightTime() <= currentTime) {
    Release();
    return;
  }
  FeelWallsOnceClear();
  const float speed = rb ? rb->velocity().Magnitude() : 0.0f;
  // Recorded before contacts are handled, since an impact may already have changed the velocity
  // when HitBlock runs.
  isEnoughSpeed = speed >= unitMeta->BulletMeta().SpeedMagnitudeForAttack();
}

// Runs once: the flight's end and a shot-down carrier may both ask for it.
void BulletCtl::Release() {
  if (released_)
    return;
  // Set before the unit is activated and the carrier handed over, so a repeated request during
  // those steps returns at once.
  released_ = true;
  if (unit_ && !unit_->isDestroyed()) {
    // Undoes the centre offset: a carrier at y = 5 with a unit 2 high puts the unit's origin at y
    // = 4. The unit is placed before it is activated, so it appears in the right spot.
    unit_->transform().SetPosition(transform().position() - unitCneterPosOffset);
    unit_->SetActive(true);
    if (!isGround && unitMovementCtl)
      unitMovementCtl->SetupForFly();
  }
  Destroyer::Instance().Exec(gameObject());
  SetEnabled(false);
}

void BulletCtl::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (unitMeta->BulletMeta().IsPiercing() || !collision.gameObject)
    return;
  // Without a contact point the hit is shown at the carrier's centre.
  const engine::Vector2 point = collision.contactCount > 0
                                    ? collision.GetContact(0).point
                                    : engine::Vector2(transform().position());
  HitBlock(*collision.gameObject, point);
}

void BulletCtl::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!unitMeta->BulletMeta().IsPiercing())
    return;
  HitBlock(other.gameObject(), other.ClosestPoint(transform().position()));
}

void BulletCtl::HitBlock(engine::GameObject& other, engine::Vector2 point) {
  if (released_ || !isEnoughSpeed)
    return;
  auto* block = other.GetComponent<BlockCtl>();
  auto* status = other.GetComponent<UnitStatus>();
  // Anything that is not a complete block, such as a floor or a wall without these components,
  // takes no damage.
  if (!block || !block->BlockMeta() || !status)
    return;
  // The carrier is neither released nor hurt here, so one flight can damage several blocks.
  status->TakeDamage(BlockDamage(block->BlockMeta()->DamageRate(), unitMeta->BulletMeta().Power()));
  // A block finished off by this hit shows neither the hit effect nor the hit sound.
  if (status->HP().Value() > 0)
    ShowHit(*block, point);
}

void BulletCtl::ShowHit(const BlockCtl& block, engine::Vector2 point) const {
  if (hitEffectPrefab)
    hitEffectPrefab->Instantiate().transform().SetPosition(point);
  const std::string& sound = block.BlockMeta()->BulletHitSoundName();
  if (!sound.empty() && SoundAction::Instance())
    SoundAction::Instance()->PlayByKey(sound);
}
