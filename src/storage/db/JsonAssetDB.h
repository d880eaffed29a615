// A read-only document among the packaged resources, under the key Storage/<PathAttr>.
#pragma once

#include <stdexcept>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/PackagedText.h"
#include "storage/db/BaseJsonDB.h"

// Serves a document of type T from the packaged resources and never changes it: Save and Delete do
// nothing. Load takes the key from Path, fetches the text through ResourceText and hands it to the
// parser, so a missing resource gives an empty optional.
template <class T>
class JsonAssetDB : public BaseJsonDB<T> {
 public:
  std::unique_ptr<::PathStorage> PathStorage() const override {
    return std::make_unique<AssetPathStorage>();
  }
  // The key carries no extension; only PathForSave appends EXT.
  std::string Path() const override { return PathStorage()->path() + this->PathAttr(); }
  // Where the resource lies in the source tree; not used at run time.
  std::string PathForSave() const override {
    return std::string(SIEGE_SOURCE_ASSETS) + "/" + Path() + this->EXT;
  }
  bool Encrypted() const override { return false; }

  std::optional<T> Load() const override {
    auto text = ResourceText();
    return text ? DocumentFile::Parse<T>(Path(), *text) : std::nullopt;
  }
  void Save(const T&) const override {}
  void Delete() const override {}
  void DeleteParentDirectory() const override {
    throw std::logic_error("Implement DeleteParentDirectory method if you want");
  }

 private:
  std::optional<std::string> ResourceText() const {
    try {
      return engine::PackagedText::ReadResource(Path());
    } catch (const engine::FileError& error) {
      // Only a missing resource counts as "no document". Other file errors leave as a
      // DocumentError with the path, so a failed read is not mistaken for absence.
      if (error.code() == std::errc::no_such_file_or_directory)
        return std::nullopt;
      throw DocumentError(Path(), error.what());
    }
  }
};
