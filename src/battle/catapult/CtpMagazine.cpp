/*
 * Prepares what the catapult throws. The templates of the given kinds are loaded first, then each
 * kind gets one inactive figure, which serves twice: as the source of the model on the nose and as
 * the template the launcher fills its carriers with. The filled flag is raised only after the last
 * pool's wait returns.
 */
#include "battle/catapult/CtpMagazine.h"

#include <string>
#include <utility>

#include "battle/TeamDto.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/UnitFigure.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

engine::Task<void> CtpMagazine::SetupAsync(std::shared_ptr<TeamDto> teamDto,
                                           std::shared_ptr<SpawnPanelModel> panel,
                                           std::vector<UnitProductionDto> units) {
  // The object may be destroyed while a load is awaited, so the token is checked after each load,
  // before any member is used.
  engine::CancellationToken cancel = engine::DestroyToken(gameObject());
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  std::vector<std::shared_ptr<engine::Template>> unitTemplates;
  for (const UnitProductionDto& unit : units) {
    unitTemplates.push_back(co_await assets.LoadTemplateAsync(unit.UnitMeta->PrefabPath()));
    cancel.ThrowIfCancellationRequested();
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    const AbsUnitMeta& meta = *units[i].UnitMeta;
    engine::GameObject& figure = UnitFigure::Create(*unitTemplates[i], meta, gameObject());
    unitPrefabDict_[meta.ID()] = &figure;
    catapult_->MountUnitModel(meta.ID(), MountFigure(meta, figure));
  }
  // The models must be mounted before this subscribes to the selection: a kind missing from the
  // catapult's dictionary is selected without a model and shows nothing.
  catapult_->Setup(teamDto, std::move(panel));
  launcher_.Listen(*catapult_);
  for (const UnitProductionDto& unit : units)
    co_await launcher_.FillAsync(*teamDto, *unit.UnitMeta, unit.Quantity, catapult_->CenterPos(),
                                 UnitFigure::TemplateOf(*unitPrefabDict_[unit.UnitMeta->ID()]),
                                 cancel);
  isFilled_ = true;
}

engine::GameObject& CtpMagazine::MountFigure(const AbsUnitMeta& meta, engine::GameObject& figure) {
  engine::GameObject& model =
      gameObject().scene().CreateObject("Unit" + std::to_string(meta.ID()), &catapult_->Nose());
  UnitFigure::CopyLook(figure.Child("Look"), model);
  return model;
}
