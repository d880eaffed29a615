// The best stars per cleared stage, "clear_data" in private storage, by stage key ("1_1"); an
// empty map when there is none.
#pragma once

#include <map>
#include <string>

#include "storage/db/Defaulted.h"
#include "storage/db/JsonDB.h"
#include "storage/entity/ClearDataEntity.h"
#include "storage/prefs/StagePrefsDto.h"

using ClearDataDict = std::map<std::string, ClearDataEntity>;

class ClearDataDictRepo : public Defaulted<JsonDB<ClearDataDict>> {
 public:
  static constexpr const char* FileName = "clear_data";
  std::string PathAttr() const override { return FileName; }

  // Sets the entry of the stage of `dto`, keeping all others; saves.
  void SaveOne(const StagePrefsDto& dto, const ClearDataEntity& entity) const;
};
