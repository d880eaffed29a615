/*
 * Turns a stored fortress into live objects in two stages. InitAsync keeps the inputs, loads the
 * block templates and clears the previous build; it must finish before GenerateAsync, which uses
 * those inputs unchecked. GenerateAsync then creates the blocks and after them the mini crystals,
 * awaiting each in turn so the lists follow the record's order. Destruction callbacks null an
 * object's slot, which lets Reset and readers of the lists tell what is gone.
 */
#include "battle/stage/StageGenerator.h"

#include <memory>
#include <utility>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/field/EnsureComponent.h"
#include "battle/field/FieldInitializer.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/VectorMod.h"
#include "fortress/battle/BlockCtl.h"
#include "fortress/battle/CrystalVars.h"
#include "fortress/battle/IWeaponBlockCtl.h"
#include "gamedata/MetaDto.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/IWeaponBlockMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/LabelConst.h"
#include "shell/PathConst.h"
#include "shell/SoundAction.h"

namespace {

engine::Assets& AssetsSystem() {
  return engine::Engine::Current().GetSystem<engine::Assets>();
}

}  // namespace

engine::Task<void> StageGenerator::InitAsync(std::shared_ptr<TeamDto> teamDto,
                                             CraftEntity craftEntity,
                                             std::shared_ptr<FieldInitializer> fieldInit) {
  teamDto_ = std::move(teamDto);
  craftEntity_ = std::move(craftEntity);
  fieldInit_ = std::move(fieldInit);
  co_await AssetsSystem().LoadByLabelAsync<engine::Template>(LabelConst::BLOCK_PREFAB);
  // Runs after the load, so the previous objects stay in place while it is pending.
  Reset();
}

engine::Task<void> StageGenerator::GenerateAsync(engine::Observable<engine::Unit> onInspector) {
  // Mirrors x according to the team's direction: a direction x of 1 gives k = -1 and moves a piece
  // from 3 to -3, while -1 gives k = 1 and leaves it at 3.
  const float k = -teamDto_->Direction().x;
  for (const CraftItemEntity& item : craftEntity_.CraftItems)
    co_await GenerateBlockAsync(item, k, onInspector);
  for (const engine::Vector3& pos : craftEntity_.MiniCrystals) {
    // Crystal positions are mirrored like those of blocks but not clamped to the craft area.
    engine::GameObject* crystal = co_await SpawnMiniCrystalAsync({pos.x * k, pos.y, 0.0f});
    Track(miniCrystalList_, *crystal);
  }
}

engine::Task<void> StageGenerator::GenerateBlockAsync(
    const CraftItemEntity& item, float k, engine::Observable<engine::Unit> onInspector) {
  // An unknown id throws here, before an object is created for the piece; pieces built earlier
  // remain tracked.
  AbsBlockMeta& meta = *teamDto_->MetaDto()->BlockMetaUtil.AllDict().at(item.Id);
  // Mirroring comes before clamping because the limits apply to the final position on the field;
  // clamping first could let the mirrored x fall outside them.
  const engine::Vector3 position =
      VectorMod::ClampPos({item.Position.x * k, item.Position.y, 0.0f},
                          fieldInit_->CraftAreaMinPos(), fieldInit_->CraftAreaMaxPos());
  engine::GameObject* block = co_await SpawnAsync(meta, position);
  // Tracked before the next await, so a Reset during the block's initialisation can find and
  // destroy it.
  Track(blockList_, *block);
  VectorMod::SetInitialRotation(block->transform());
  // The block may be destroyed while InitAsync is suspended, which would leave the raw pointer
  // dangling. This weak handle is taken beforehand and checked afterwards, so the weapon step is
  // skipped for a dead block.
  std::weak_ptr<void> alive = block->lifetime();
  co_await EnsureComponent<BlockCtl>(*block).InitAsync(*teamDto_, meta, onInspector);
  if (alive.expired())
    co_return;
  // The cast gives null for an ordinary block. The weapon is initialised only when both the meta
  // and the object's component are of the weapon kind.
  auto* weaponMeta = dynamic_cast<IWeaponBlockMeta*>(&meta);
  auto* weapon = block->GetComponent<IWeaponBlockCtl>();
  if (weaponMeta && weapon)
    weapon->Init(*teamDto_, *weaponMeta);
}

engine::Task<engine::GameObject*> StageGenerator::SpawnAsync(const AbsBlockMeta& blockMeta,
                                                             engine::Vector3 position) {
  auto prefab = co_await AssetsSystem().LoadTemplateAsync(blockMeta.PrefabPath());
  engine::GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
  engine::GameObject& block = prefab->Instantiate(parentObject);
  block.transform().SetPosition({position.x, position.y, 0.0f});
  co_return &block;
}

engine::Task<engine::GameObject*> StageGenerator::SpawnMiniCrystalAsync(engine::Vector3 position) {
  auto prefab = co_await AssetsSystem().LoadTemplateAsync(PathConst::MINI_CRYSTAL_PREFAB);
  engine::GameObject& crystal = prefab->Instantiate();
  crystal.transform().SetPosition({position.x, position.y, 0.0f});
  crystal.transform().SetRotationZ(0.0f);
  // Loaded now so that the destruction callback can create the effect at once, without awaiting
  // anything.
  auto effect =
      co_await AssetsSystem().LoadTemplateAsync(PathConst::BLOCK_DESTRUCTION_EFFECT_PREFAB);
  SetupMiniCrystal(crystal, std::move(effect));
  co_return &crystal;
}

void StageGenerator::SetupMiniCrystal(engine::GameObject& crystal,
                                      std::shared_ptr<const engine::Template> effect) {
  MiniCrystalVars& vars = EnsureComponent<MiniCrystalVars>(crystal);
  const CrystalMeta& meta = teamDto_->MetaDto()->CrystalMeta;
  engine::GameObject* object = &crystal;
  // The callback shares ownership of the effect template, keeping it available for as long as the
  // callback exists. The object and vars are plain references to the crystal and its own
  // component.
  auto onDestroy = [object, &vars, effect] {
    if (SoundAction* sound = SoundAction::Instance())
      sound->BlockDestroy();
    // The centre must be read before Destroy, since vars belongs to the crystal; the effect is
    // then placed at the saved point.
    const engine::Vector3 centre = vars.CenterPos();
    object->scene().Destroy(*object);
    effect->Instantiate().transform().SetPosition(centre);
  };
  EnsureComponent<UnitStatus>(crystal).Setup(
      meta.HPForMiniCrystal, onDestroy, meta.Level,
      StateObserver::Instance().OnInspector().AsObservable());
  vars.Setup();
  crystal.SetLayer(teamDto_->AllyFacilityLayer());
}

// The callback stores an index because push_back may move the elements, and slots are nulled
// rather than erased, so indices stay valid. It also shares ownership of the list, so it can still
// write there after Reset has replaced it.
void StageGenerator::Track(const std::shared_ptr<ObjectList>& list, engine::GameObject& object) {
  const std::size_t index = list->size();
  list->push_back(&object);
  object.OnDestroyed([list, index] { (*list)[index] = nullptr; });
}

// Null slots and objects already marked destroyed are skipped. Fresh lists are installed instead
// of clearing the old ones: a late callback for old slot 0 then writes to the old list and cannot
// null the first object of the next build.
void StageGenerator::Reset() {
  for (const auto& list : {blockList_, miniCrystalList_})
    for (engine::GameObject* object : *list)
      if (object && !object->isDestroyed())
        object->scene().Destroy(*object);
  blockList_ = std::make_shared<ObjectList>();
  miniCrystalList_ = std::make_shared<ObjectList>();
}
