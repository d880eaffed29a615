/*
 * Clears the shared state, then applies the player's levels to the ally metas. The reset has to
 * come first, or it would discard the levels just applied.
 */
#include "battle/scene/SetupCtl.h"

#include <optional>
#include <stdexcept>

#include "battle/unit/Destroyer.h"
#include "gamedata/MetaDto.h"
#include "gamedata/MetaUpdatator.h"
#include "shell/AdvertisementCtl.h"
#include "shell/SceneStackManager.h"
#include "storage/entity/LevelSheetEntity.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/LevelSheetRepo.h"

void SetupCtl::Init() {
  AllyMeta::Reset();
  EnemyMeta::Reset();
  SceneStackManager::Reset();
  Destroyer::Reset();
  AdvertisementCtl::ResetCount();
  std::optional<LevelSheetEntity> sheet = LevelSheetRepo().Load();
  // The resets have already happened here, so a failure leaves the ally metas without levels.
  if (!sheet)
    throw std::runtime_error("レベルシートがありません。");
  MetaUpdatator(LevelRepo().LoadRecord(), *sheet, *AllyMeta::Instance().MetaDto()).All();
}
