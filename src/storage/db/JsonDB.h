// A writable document: the file <data dir>/Storage/<PathAttr>.json.
#pragma once

#include <filesystem>

#include "storage/db/BaseJsonDB.h"

// Supplies the location of a writable document: Path asks a fresh PathStorage for the folder and
// appends PathAttr plus EXT.
template <class T>
class JsonDB : public BaseJsonDB<T> {
 public:
  std::unique_ptr<::PathStorage> PathStorage() const override {
    return std::make_unique<::PathStorage>();
  }
  std::string Path() const override {
    // The folder already ends in a slash, and the path operator adds no second one.
    return (std::filesystem::path(PathStorage()->path()) / (this->PathAttr() + this->EXT)).string();
  }
};
