/*
 * Loads the chosen stage's fortress and passes it to the base generator, which prepares it without
 * building; GenerateAsync does that later. A missing record throws before the base class has
 * cleared any earlier fortress.
 */
#include "battle/stage/EnemyStageGenerator.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "storage/repo/EnemyCraftRepo.h"

engine::Task<void> EnemyStageGenerator::InitAsync(std::shared_ptr<TeamDto> teamDto,
                                                  StagePrefsDto stagePrefsDto,
                                                  std::shared_ptr<FieldInitializer> fieldInit) {
  const EnemyCraftRepo repo(stagePrefsDto);
  std::optional<CraftEntity> craft = repo.Load();
  if (!craft)
    throw std::out_of_range(repo.fileName + " がありません。");
  co_await StageGenerator::InitAsync(std::move(teamDto), std::move(*craft), std::move(fieldInit));
}
