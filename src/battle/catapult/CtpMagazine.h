// What the catapult launches: per kind the figure mounted on the nose and the pool of prepared
// carriers, all built before the battle. Lives on the catapult.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "battle/carrier/CarrierLauncher.h"
#include "battle/spawn/UnitProductionDto.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace engine {
class GameObject;
}
class CtpShootCtl;
class SpawnPanelModel;
class TeamDto;

class CtpMagazine : public engine::Component {
 public:
  explicit CtpMagazine(CtpShootCtl& catapult) : catapult_(&catapult) {}

  // Mounts a figure of every kind, lets the catapult follow the panel's selection, then fills
  // the carrier pools kind after kind; a release before its kind has a carrier ready launches
  // nothing and keeps its unit. Stops when the catapult goes.
  engine::Task<void> SetupAsync(std::shared_ptr<TeamDto> teamDto,
                                std::shared_ptr<SpawnPanelModel> panel,
                                std::vector<UnitProductionDto> units);

  const CarrierLauncher& Launcher() const { return launcher_; }
  bool IsFilled() const { return isFilled_; }

 private:
  engine::GameObject& MountFigure(const AbsUnitMeta& meta, engine::GameObject& figure);

  CtpShootCtl* catapult_;
  CarrierLauncher launcher_;
  // Per kind the inactive figure the mounted model and the carriers' copies are made from.
  std::map<int, engine::GameObject*> unitPrefabDict_;
  bool isFilled_ = false;
};
