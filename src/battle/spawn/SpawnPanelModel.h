// The spawn panel's state: its items, the selection published to the catapult and the count of
// units still available or alive.
#pragma once

#include <memory>
#include <vector>

#include "battle/spawn/SelectedSpawnItemDto.h"
#include "battle/spawn/SpawnItemModel.h"
#include "battle/spawn/UnitProductionDto.h"
#include "platform/core/ReactiveProperty.h"

class SpawnPanelModel {
 public:
  using SelectedItemPtr = std::shared_ptr<const SelectedSpawnItemDto>;

  static std::shared_ptr<SpawnPanelModel> Create();

  SpawnPanelModel(const SpawnPanelModel&) = delete;
  SpawnPanelModel& operator=(const SpawnPanelModel&) = delete;
  ~SpawnPanelModel();

  // Null until the first item is added.
  engine::ReadOnlyReactiveProperty<SelectedItemPtr>& SelectedItem() { return selectedItem_; }
  const std::shared_ptr<SpawnItemModel>& SelectedItemModel() const { return selectedItemModel_; }
  const std::vector<std::shared_ptr<SpawnItemModel>>& Items() const { return items_; }
  int UnitRemainingCount() const { return unitRemainingCount_; }

  // A new item at the end of the row; its quantity joins the remaining count and the first item
  // becomes the selection.
  std::shared_ptr<SpawnItemModel> AddItem(const UnitProductionDto& production);
  // Publishes a new selection even when the item is already selected.
  void SetSelected(const std::shared_ptr<SpawnItemModel>& item);
  // Un-selects the last selected item, if any.
  void ResetLastSelected();
  // One of the battle's units has died; never below 0.
  void OnUnitDied();
  // Uses up one unit of the selected kind; false when nothing is selected or none is left.
  bool TakeSelected();

 private:
  SpawnPanelModel() = default;

  engine::ReactiveProperty<SelectedItemPtr> selectedItem_;
  std::shared_ptr<SpawnItemModel> selectedItemModel_;
  std::vector<std::shared_ptr<SpawnItemModel>> items_;
  int unitRemainingCount_ = 0;
};
