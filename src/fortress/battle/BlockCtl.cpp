/*
 * Runs one fortress piece from set-up to breaking. InitAsync stores the meta, arms UnitStatus with
 * DestroySelf as its destruction handler, fills the variables, loads the picture and only then
 * sets the layer. Afterwards collisions with the enemy's bullet layer hurt the carrier, and the
 * destruction handler plays the sound, removes the piece and shows the effect.
 */
#include "fortress/battle/BlockCtl.h"

#include <stdexcept>
#include <string>

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/BlockVars.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "shell/SoundAction.h"

engine::Task<void> BlockCtl::InitAsync(const TeamDto& teamDto, const AbsBlockMeta& blockMeta,
                                       engine::Observable<engine::Unit> onInspector) {
  // Stored first because SetupVars and LoadPictureAsync both read it.
  blockMeta_ = &blockMeta;
  carrierLayer_ = teamDto.EnemyBulletLayer();
  unitStatus_ = GetComponent<UnitStatus>();
  if (!unitStatus_)
    throw std::logic_error("ブロックにUnitStatusがありません。");
  unitStatus_->Setup(
      blockMeta.HP(), [this] { DestroySelf(); }, blockMeta.Level(), std::move(onInspector));
  SetupVars();
  // Read before the wait, so teamDto is not needed once the coroutine resumes.
  const int facilityLayer = teamDto.AllyFacilityLayer();
  std::weak_ptr<void> alive = gameObject().lifetime();
  co_await LoadPictureAsync();
  // The piece may have been destroyed while its picture loaded; nothing of it may be touched then.
  if (alive.expired())
    co_return;
  gameObject().SetLayer(facilityLayer);
}

void BlockCtl::SetupVars() {
  if (auto* vars = GetComponent<BlockVars>())
    vars->Setup(*blockMeta_);
}

engine::Task<void> BlockCtl::LoadPictureAsync() {
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  std::weak_ptr<void> alive = gameObject().lifetime();
  auto sprite = co_await assets.LoadAsync<engine::Sprite>(blockMeta_->Path());
  if (alive.expired())
    co_return;
  if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    renderer->SetSprite(std::move(sprite));
}

void BlockCtl::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // Before InitAsync there is no meta, and the carrier layer of -1 matches no real layer.
  if (!blockMeta_ || !collision.gameObject || collision.gameObject->layer() != carrierLayer_)
    return;
  if (auto* carrier = collision.gameObject->GetComponent<UnitStatus>())
    carrier->TakeDamage(blockMeta_->AttackPowerAgainstBullet());
}

void BlockCtl::DestroySelf() {
  if (SoundAction* sound = SoundAction::Instance())
    sound->BlockDestroy();
  // The effect is placed after this call and still reads the piece's position and prefab, so
  // Destroy has to leave the object usable until this method returns.
  gameObject().scene().Destroy(gameObject());
  ShowDestroyEffect();
}

void BlockCtl::ShowDestroyEffect() {
  if (!destroyEffectPrefab)
    return;
  engine::GameObject& effect = destroyEffectPrefab->Instantiate();
  effect.transform().SetPosition(transform().position());
  effect.transform().SetRotationZ(0.0f);
}
