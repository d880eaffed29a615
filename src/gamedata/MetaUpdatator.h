// Applies a level record to one side's metas through the level sheet: each kind takes the values
// of the sheet's row for its level, or keeps its own when the sheet has no such row.
#pragma once

#include "storage/entity/LevelEntity.h"

class MetaDto;
struct LevelSheetEntity;

class MetaUpdatator {
 public:
  // Keeps references to the sheet and the metas; both must outlive the updater.
  MetaUpdatator(LevelEntity levelEntity, const LevelSheetEntity& levelSheetEntity,
                MetaDto& metaDto);
  // A temporary sheet would not outlive it.
  MetaUpdatator(LevelEntity, LevelSheetEntity&&, MetaDto&) = delete;

  void All() { Base(); }
  // Throws when the sheet cannot be read or lacks the crystal, building-materials or
  // unit-production row of the record's level; the metas are then unchanged.
  void Base();

 private:
  LevelEntity levelEntity_;
  const LevelSheetEntity& levelSheetEntity_;
  MetaDto& metaDto_;
};
