// The packaged level sheet, "level_sheet"; nullopt when the package lacks it.
#pragma once

#include "storage/db/JsonAssetDB.h"
#include "storage/entity/LevelSheetEntity.h"

class LevelSheetRepo : public JsonAssetDB<LevelSheetEntity> {
 public:
  static constexpr const char* FileName = "level_sheet";
  std::string PathAttr() const override { return FileName; }
};
