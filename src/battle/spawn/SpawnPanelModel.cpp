/*
 * Holds the row's items and moves the selection between them, clearing the old one before marking
 * the new. Quantities and the remaining count move separately: with 5 units, launching 2 leaves a
 * quantity of 3 and a count of 5, and one death then makes the count 4.
 */
#include "battle/spawn/SpawnPanelModel.h"

#include <utility>

std::shared_ptr<SpawnPanelModel> SpawnPanelModel::Create() {
  // The constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<SpawnPanelModel>(new SpawnPanelModel());
}

SpawnPanelModel::~SpawnPanelModel() = default;

std::shared_ptr<SpawnItemModel> SpawnPanelModel::AddItem(const UnitProductionDto& production) {
  auto item = std::make_shared<SpawnItemModel>(production.UnitMeta, production.Quantity);
  items_.push_back(item);
  // Reads the item's clamped quantity, so a negative production adds 0 instead of lowering the
  // count.
  unitRemainingCount_ += item->Quantity().Value();
  if (items_.size() == 1)
    SetSelected(item);
  return item;
}

void SpawnPanelModel::SetSelected(const std::shared_ptr<SpawnItemModel>& item) {
  // Has to come before the new item is marked: when the same item is selected again, its flag goes
  // false and then ends true.
  ResetLastSelected();
  // HasQuantity is a snapshot taken at selection; later launches do not update this object.
  selectedItem_.SetValueAndForceNotify(
      std::make_shared<const SelectedSpawnItemDto>(item->UnitMeta(), item->HasQuantity()));
  selectedItemModel_ = item;
  item->IsSelected().SetValue(true);
}

void SpawnPanelModel::ResetLastSelected() {
  if (selectedItemModel_)
    selectedItemModel_->IsSelected().SetValue(false);
}

void SpawnPanelModel::OnUnitDied() {
  if (unitRemainingCount_ > 0)
    --unitRemainingCount_;
}

bool SpawnPanelModel::TakeSelected() {
  return selectedItemModel_ && selectedItemModel_->TakeOne();
}
