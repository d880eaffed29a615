/*
 * Sets one stage's entry by loading and rewriting the whole map.
 */
#include "storage/repo/ClearDataDictRepo.h"

void ClearDataDictRepo::SaveOne(const StagePrefsDto& dto, const ClearDataEntity& entity) const {
  ClearDataDict all = LoadRecord();
  all.insert_or_assign(dto.GetClearDataKeyName(), entity);
  Save(all);
}
