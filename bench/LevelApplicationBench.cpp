// Raising a side's metas for a stage: the packaged level sheet and the stage's level record are
// loaded and applied to fresh metas. Budget: 5 ms per stage set-up.
#include <benchmark/benchmark.h>

#include "gamedata/MetaDto.h"
#include "gamedata/MetaUpdatator.h"
#include "storage/repo/LevelSheetRepo.h"
#include "storage/repo/StageLevelRepo.h"

namespace {

void BM_LoadAndApplyStageLevels(benchmark::State& state) {
  for (auto _ : state) {
    LevelSheetEntity sheet = *LevelSheetRepo().Load();
    StageLevelEntity stage = StageLevelRepo(3, 10).LoadRecord();
    MetaDto metas;
    MetaUpdatator(stage, sheet, metas).All();
    benchmark::DoNotOptimize(metas.CrystalMeta.HP);
  }
}
BENCHMARK(BM_LoadAndApplyStageLevels)->Unit(benchmark::kMillisecond);

// The application alone, on a sheet already loaded and metas already built.
void BM_ApplyStageLevels(benchmark::State& state) {
  const LevelSheetEntity sheet = *LevelSheetRepo().Load();
  const StageLevelEntity stage = StageLevelRepo(3, 10).LoadRecord();
  MetaDto metas;
  for (auto _ : state) {
    MetaUpdatator(stage, sheet, metas).All();
    benchmark::DoNotOptimize(metas.CrystalMeta.HP);
  }
}
BENCHMARK(BM_ApplyStageLevels)->Unit(benchmark::kMillisecond);

}  // namespace
