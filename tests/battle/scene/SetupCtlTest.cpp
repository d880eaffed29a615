// The run's battle data: fresh meta sets with the player's own levels on the ally side only.
#include "battle/scene/SetupCtl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gamedata/MetaDto.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Files.h"
#include "storage/entity/LevelEntity.h"
#include "storage/repo/LevelRepo.h"

// Saves levels for one unit and the crystal, runs SetupCtl::Init and checks that a new ally set
// carries them while the enemy crystal does not.
TEST(SetupCtl, FreshMetaSetsTakeThePlayersLevelsOnTheAllySideOnly) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("siege-setup-" + std::to_string(::getpid()));
  engine::Files::SetDataDir(dir);
  LevelEntity levels;
  levels.Unit[AbsUnitMeta::ID_BARBARIAN] = 3;
  levels.Crystal = 4;
  LevelRepo().Save(levels);
  // Holding the old set keeps its memory in use, so the new one cannot land at the same address
  // and pass for the old.
  std::shared_ptr<MetaDto> before = AllyMeta::Instance().MetaDto();

  // Comes after the save, because the levels are taken from the repository at this point.
  SetupCtl::Init();

  MetaDto& ally = *AllyMeta::Instance().MetaDto();
  EXPECT_NE(AllyMeta::Instance().MetaDto(), before) << "a fresh set";
  EXPECT_EQ(ally.UnitMetaUtil.AllDict().at(AbsUnitMeta::ID_BARBARIAN)->Level(), 3);
  EXPECT_EQ(ally.CrystalMeta.Level, 4);
  EXPECT_NE(EnemyMeta::Instance().MetaDto()->CrystalMeta.Level, 4) << "not the enemy's";

  AllyMeta::Reset();
  engine::Files::ResetDataDir();
  std::filesystem::remove_all(dir);
}
