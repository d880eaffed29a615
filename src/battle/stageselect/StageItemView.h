// Binds a stage card's model to its parts, for as long as the card lives.
#pragma once

#include "battle/stageselect/StageItemModel.h"
#include "battle/stageselect/StageItemViewBag.h"

namespace engine {
class GameObject;
}

struct StageItemView {
  // The subscriptions end with `owner`.
  static void Bind(StageItemModel& model, const StageItemViewBag& bag, engine::GameObject& owner);
};
