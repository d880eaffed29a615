// A stage's enemy fortress, packaged as "Stages/craft_{level}_{wave}"; nullopt when the stage has
// none.
#pragma once

#include "storage/db/JsonAssetDB.h"
#include "storage/entity/CraftEntity.h"
#include "storage/prefs/StagePrefsDto.h"
#include "storage/repo/StageDocumentName.h"

class EnemyCraftRepo : public JsonAssetDB<CraftEntity> {
 public:
  EnemyCraftRepo(int level, int wave) : fileName(StageDocumentName("craft", level, wave)) {}
  explicit EnemyCraftRepo(const StagePrefsDto& dto) : EnemyCraftRepo(dto.Level, dto.Wave) {}

  std::string PathAttr() const override { return fileName; }

  const std::string fileName;
};
