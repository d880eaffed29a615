// One card of the stage list: its stage and what the card shows about it.
#pragma once

#include <memory>

#include "platform/core/ReactiveProperty.h"
#include "platform/core/Sprite.h"
#include "storage/prefs/StagePrefsDto.h"

struct StageItemModel {
  engine::ReactiveProperty<::StagePrefsDto> StagePrefsDto;  // the stage
  engine::ReactiveProperty<std::shared_ptr<engine::Sprite>> Thumbnail;
  engine::ReactiveProperty<int> Gold;
  engine::ReactiveProperty<int> Star;
  engine::ReactiveProperty<bool> CanSelect;
};
