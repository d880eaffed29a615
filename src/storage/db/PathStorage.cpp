#include "storage/db/PathStorage.h"

#include "platform/core/Files.h"

std::string PathStorage::BaseStorageDirPath() const {
  // Not Files::StorageDir(): that creates the folder, and only a save may do so.
  return (engine::Files::DataDir() / "Storage").string() + "/";
}
