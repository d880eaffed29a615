// One button of the spawn panel: a unit kind and how many of it are left to launch.
#pragma once

#include <memory>

#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/ReactiveProperty.h"
#include "platform/core/Sprite.h"

class SpawnItemModel {
 public:
  // A negative quantity counts as none.
  SpawnItemModel(std::shared_ptr<AbsUnitMeta> unitMeta, int quantity);
  SpawnItemModel(const SpawnItemModel&) = delete;
  SpawnItemModel& operator=(const SpawnItemModel&) = delete;

  const std::shared_ptr<AbsUnitMeta>& UnitMeta() const { return unitMeta_; }
  engine::ReactiveProperty<std::shared_ptr<engine::Sprite>>& UnitIcon() { return unitIcon_; }
  // Only ever goes down, through TakeOne.
  engine::ReadOnlyReactiveProperty<int>& Quantity() { return quantity_; }
  // Follows HasQuantity.
  engine::ReadOnlyReactiveProperty<bool>& IsActive() { return isActive_; }
  engine::ReactiveProperty<bool>& IsSelected() { return isSelected_; }
  engine::ReactiveProperty<int>& Level() { return level_; }

  bool HasQuantity() const { return quantity_.Value() > 0; }
  // Uses up one unit for a launch; false, and nothing changes, when none is left.
  bool TakeOne();

 private:
  std::shared_ptr<AbsUnitMeta> unitMeta_;
  engine::ReactiveProperty<std::shared_ptr<engine::Sprite>> unitIcon_;
  engine::ReactiveProperty<int> quantity_{0};
  engine::ReactiveProperty<bool> isActive_{false};
  engine::ReactiveProperty<bool> isSelected_{false};
  engine::ReactiveProperty<int> level_{0};
};
