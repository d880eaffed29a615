// The row of unit buttons at the bottom of a battle: one per kind the player brought, with its
// quantity and level. Publishes its model on the battle state and sets up the catapult.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/spawn/UnitProductionDto.h"
#include "platform/core/Component.h"
#include "platform/core/Sprite.h"
#include "platform/core/Task.h"
#include "storage/entity/UnitProductionEntity.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine
class CtpMagazine;
class CtpShootCtl;
class SpawnItemModel;
class SpawnPanelModel;
class TeamDto;

class SpawnPanelCtl : public engine::Component {
 public:
  static constexpr const char* ITEM_UNIT_SPAWN_PATH = "Canvases/itemUnitSpawn";

  // The catapult may be absent (it is then not set up).
  SpawnPanelCtl(engine::Transform& contentTfm, CtpShootCtl* ctpShootCtl,
                std::shared_ptr<engine::Sprite> selectedBGSprite);

  // When set, it mounts the units and fills the carrier pools, then sets up the catapult,
  // without being awaited.
  CtpMagazine* magazine = nullptr;
  // When set, the units brought in place of the stored production.
  std::optional<UnitProductionDictEntity> production;

  engine::Task<void> InitAsync(std::shared_ptr<TeamDto> teamDto);
  // The side's kinds, in registry order, that the player has produced.
  std::vector<UnitProductionDto> LoadUnitData() const;
  // The enemy AI's launch request: the panel launches nothing.
  void Spawn(const AbsUnitMeta&) {}

  const std::shared_ptr<SpawnPanelModel>& Model() const { return model_; }

 private:
  void AddButton(const UnitProductionDto& production, int level);
  static engine::Task<void> LoadIconAsync(std::shared_ptr<SpawnItemModel> item);

  engine::Transform* contentTfm_;
  CtpShootCtl* ctpShootCtl_;
  std::shared_ptr<engine::Sprite> selectedBGSprite_;
  std::shared_ptr<TeamDto> teamDto_;
  std::shared_ptr<SpawnPanelModel> model_;
  std::shared_ptr<engine::Template> itemTemplate_;
};
