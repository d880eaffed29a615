/*
 * Turns the player's production into a row of buttons and hands the result to the catapult.
 * InitAsync builds the list, creates and publishes the model, loads the button template, then adds
 * one item and one bound view per entry. Icons load separately and reach the buttons through the
 * items' properties. The catapult is set up last, when the model holds its items and the first is
 * selected.
 */
#include "battle/spawn/SpawnPanelCtl.h"

#include <string>
#include <utility>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/catapult/CtpMagazine.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/spawn/SpawnItemView.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/spawn/UnitProductionList.h"
#include "gamedata/MetaDto.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/UnitProductionRepo.h"

SpawnPanelCtl::SpawnPanelCtl(engine::Transform& contentTfm, CtpShootCtl* ctpShootCtl,
                             std::shared_ptr<engine::Sprite> selectedBGSprite)
    : contentTfm_(&contentTfm),
      ctpShootCtl_(ctpShootCtl),
      selectedBGSprite_(std::move(selectedBGSprite)) {}

std::vector<UnitProductionDto> SpawnPanelCtl::LoadUnitData() const {
  // Reads teamDto_, so it can run only once InitAsync has stored the team.
  return BuildUnitProductionList(teamDto_->MetaDto()->UnitMetaUtil.All(),
                                 production ? *production : UnitProductionRepo().LoadRecord());
}

engine::Task<void> SpawnPanelCtl::InitAsync(std::shared_ptr<TeamDto> teamDto) {
  teamDto_ = std::move(teamDto);
  std::vector<UnitProductionDto> productions = LoadUnitData();
  model_ = SpawnPanelModel::Create();
  // Published while still empty, ahead of the await below, so the model can already be found while
  // the template loads; its items follow afterwards.
  StateObserver::Instance().SetSpawnPanelModel(model_);
  LevelEntity levels = LevelRepo().LoadRecord();
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  itemTemplate_ = co_await assets.LoadTemplateAsync(ITEM_UNIT_SPAWN_PATH);
  for (const UnitProductionDto& production : productions)
    AddButton(production, levels.GetUnitLevel(production.UnitMeta->ID()));
  // The magazine takes precedence over the direct setup; with neither, no catapult is set up. The
  // list is moved away here, so this must stay after the loop. As the setup is not awaited,
  // InitAsync can finish before the magazine does.
  if (magazine)
    magazine->SetupAsync(teamDto_, model_, std::move(productions)).Forget();
  else if (ctpShootCtl_)
    ctpShootCtl_->Setup(teamDto_, model_);
}

void SpawnPanelCtl::AddButton(const UnitProductionDto& production, int level) {
  engine::GameObject& instance = itemTemplate_->Instantiate(&contentTfm_->gameObject());
  // AddItem already selects the first item, and the level is set before Bind too, so the view
  // depends on receiving the current values when it subscribes.
  std::shared_ptr<SpawnItemModel> item = model_->AddItem(production);
  LoadIconAsync(item).Forget();  // the icon arrives later
  item->Level().SetValue(level);
  SpawnItemView::Bind(SpawnItemViewBag(instance, selectedBGSprite_), item, model_);
}

// Nobody awaits this task, so it takes the item by value: the coroutine's own copy keeps it alive
// until the icon arrives. An address that is not registered leaves the icon as it was.
engine::Task<void> SpawnPanelCtl::LoadIconAsync(std::shared_ptr<SpawnItemModel> item) {
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  std::string address = item->UnitMeta()->IconPath();
  if (!assets.IsRegistered(address))
    co_return;
  item->UnitIcon().SetValue(co_await assets.LoadAsync<engine::Sprite>(address));
}
