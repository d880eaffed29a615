// The stage battle's generator: builds the packaged fortress of the chosen stage.
#pragma once

#include <memory>

#include "battle/stage/StageGenerator.h"
#include "storage/prefs/StagePrefsDto.h"

class EnemyStageGenerator : public StageGenerator {
 public:
  // Throws std::out_of_range when the stage has no packaged fortress.
  engine::Task<void> InitAsync(std::shared_ptr<TeamDto> teamDto, StagePrefsDto stagePrefsDto,
                               std::shared_ptr<FieldInitializer> fieldInit);
};
