// Where the documents of a store kind live: the Storage folder of the private files directory, or
// the Storage folder of the packaged resources.
#pragma once

#include <string>

class PathStorage {
 public:
  virtual ~PathStorage() = default;
  // The private files directory followed by "/Storage/".
  virtual std::string BaseStorageDirPath() const;
  virtual std::string path() const { return BaseStorageDirPath(); }
};

class AssetPathStorage : public PathStorage {
 public:
  // The relative resource folder "Storage/".
  std::string BaseStorageDirPath() const override { return "Storage/"; }
};
