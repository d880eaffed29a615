// The generic document store: one JSON document of record type T, read and written whole.
// JsonDB keeps it as a file in private storage, JsonAssetDB reads it from the packaged data.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "storage/db/DocumentFile.h"
#include "storage/db/PathStorage.h"

template <class T>
class BaseJsonDB {
 public:
  using Record = T;
  static constexpr const char* EXT = ".json";

  virtual ~BaseJsonDB() = default;

  // Where documents of this store kind live (base: none).
  virtual std::unique_ptr<::PathStorage> PathStorage() const { return nullptr; }
  // The document's name relative to the storage root, without extension.
  virtual std::string PathAttr() const { return ""; }
  // The location used for reading.
  virtual std::string Path() const { return ""; }
  // The location used for writing and deleting.
  virtual std::string PathForSave() const { return Path(); }
  virtual bool Encrypted() const { return false; }

  // The document, or nullopt when there is none (no file, an empty file). Throws DocumentError
  // naming the file when it cannot be read; the file is never changed.
  virtual std::optional<T> Load() const {
    auto text = DocumentFile::ReadText(Path(), Encrypted());
    return text ? DocumentFile::Parse<T>(Path(), *text) : std::nullopt;
  }
  // The JSON text as stored (deciphered); "{}" without a file or when deciphering yields nothing.
  virtual std::string LoadRaw() const {
    auto text = DocumentFile::ReadText(Path(), Encrypted());
    if (!text || (Encrypted() && text->empty()))
      return "{}";
    return *text;
  }
  // Replaces the whole document, creating the folder when needed.
  virtual void Save(const T& data) const {
    DocumentFile::WriteText(PathForSave(), SerializeForStore(data), Encrypted());
  }
  virtual void Delete() const { DocumentFile::Remove(PathForSave()); }
  // Deletes the folder that holds the document, with everything in it.
  virtual void DeleteParentDirectory() const { DocumentFile::RemoveParentFolder(Path()); }

  bool ExistsFile() const { return DocumentFile::FileExists(Path()); }
  bool ExistsDir() const { return DocumentFile::ParentFolderExists(PathForSave()); }
};
