/*
 * Converts between the JSON text held in the user document and the craft and level entities.
 */
#include "online/UserDoc.h"

#include "storage/json/StoreSerializer.h"

std::string UserDoc::DefaultCraftEntityJson() {
  return SerializeForStore(StartingCraftEntity());
}

::CraftEntity UserDoc::CraftEntity() const {
  return DeserializeFromStore<::CraftEntity>(CraftEntityJson).value_or(::CraftEntity{});
}

::LevelEntity UserDoc::LevelEntity() const {
  return DeserializeFromStore<::LevelEntity>(LevelEntityJson).value_or(::LevelEntity{});
}

// Reads the same text as LevelEntity; only the target type differs.
StageLevelEntity UserDoc::EnemyLevelEntity() const {
  return DeserializeFromStore<StageLevelEntity>(LevelEntityJson).value_or(StageLevelEntity{});
}
