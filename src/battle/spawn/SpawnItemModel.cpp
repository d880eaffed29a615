/*
 * Clamps the starting quantity to zero, then recomputes the active flag after each quantity write,
 * so taking the last unit turns the flag false.
 */
#include "battle/spawn/SpawnItemModel.h"

#include <algorithm>
#include <utility>

SpawnItemModel::SpawnItemModel(std::shared_ptr<AbsUnitMeta> unitMeta, int quantity)
    : unitMeta_(std::move(unitMeta)) {
  quantity_.SetValue(std::max(quantity, 0));
  isActive_.SetValue(HasQuantity());
}

bool SpawnItemModel::TakeOne() {
  if (!HasQuantity())
    return false;
  quantity_.SetValue(quantity_.Value() - 1);
  isActive_.SetValue(HasQuantity());
  return true;
}
