// The levels of a stage's enemy, packaged as "Stages/level_{level}_{wave}"; a StageLevelEntity
// (every id at level 1) when the stage has none.
#pragma once

#include "storage/db/Defaulted.h"
#include "storage/db/JsonAssetDB.h"
#include "storage/entity/LevelEntity.h"
#include "storage/prefs/StagePrefsDto.h"
#include "storage/repo/StageDocumentName.h"

class StageLevelRepo : public Defaulted<JsonAssetDB<StageLevelEntity>> {
 public:
  StageLevelRepo(int level, int wave) : FileName(StageDocumentName("level", level, wave)) {}
  explicit StageLevelRepo(const StagePrefsDto& dto) : StageLevelRepo(dto.Level, dto.Wave) {}

  std::string PathAttr() const override { return FileName; }

  const std::string FileName;
};
