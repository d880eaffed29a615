// The bytes of a writable store's document: read as text with or without a byte-order mark,
// written atomically with one, optionally enciphered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/db/DocumentError.h"
#include "storage/json/StoreSerializer.h"

namespace DocumentFile {

// The text of the file without its byte-order mark, deciphered when `encrypted`; nullopt when no
// file exists. Deciphering that yields no text gives the empty text. Throws DocumentError.
std::optional<std::string> ReadText(const std::string& path, bool encrypted);
// Replaces the file with the byte-order mark and `text` (enciphered when `encrypted`) so that a
// crash leaves the old or the new document, creating the folder first.
void WriteText(const std::string& path, std::string_view text, bool encrypted);
void Remove(const std::string& path);
// Removes the folder that holds `path`, with everything in it, when it exists.
void RemoveParentFolder(const std::string& path);
bool FileExists(const std::string& path);
bool ParentFolderExists(const std::string& path);

// The record in `text`, or nullopt for a blank text; a malformed or ill-typed text is a
// DocumentError naming `path`.
template <class T>
std::optional<T> Parse(const std::string& path, std::string_view text) {
  try {
    return DeserializeFromStore<T>(text);
  } catch (const JsonSyntaxError& error) {
    throw DocumentError(path, error.what());
  } catch (const JsonTypeError& error) {
    throw DocumentError(path, error.what());
  }
}

}  // namespace DocumentFile
