// Binds one spawn button to its item: icon, quantity, greyed-out mask, selection and level;
// its press selects the item.
#pragma once

#include <memory>

#include "battle/spawn/SpawnItemViewBag.h"

class SpawnItemModel;
class SpawnPanelModel;

class SpawnItemView {
 public:
  static constexpr float NORMAL_SCALE = 0.9f;
  static constexpr float SELECTED_SCALE = 1.0f;
  static constexpr float DURATION_SCALE = 0.6f;

  // The bindings end with the button's instance.
  static void Bind(const SpawnItemViewBag& bag, const std::shared_ptr<SpawnItemModel>& item,
                   const std::shared_ptr<SpawnPanelModel>& panel);

 private:
  static void BindSelected(const SpawnItemViewBag& bag, bool isSelected);
};
