/*
 * Moves a document between disk and memory for the JSON stores. The byte-order mark stays outside
 * the cipher: writing enciphers first and then puts the mark in front, while reading strips the
 * mark before deciphering. File and cipher errors met while reading become a DocumentError naming
 * the path.
 */
#include "storage/db/DocumentFile.h"

#include <filesystem>

#include "platform/core/Files.h"
#include "storage/db/AESCryption.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string WithoutByteOrderMark(std::string text) {
  // The comparison stops at the end of a shorter text, so one under three bytes, even an empty
  // one, simply does not match.
  if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
    text.erase(0, kByteOrderMark.size());
  return text;
}

std::string Deciphered(const std::string& path, const std::string& cipher) {
  try {
    return AESCryption::Decrypt(cipher, AESCryption::AES_IV(), AESCryption::AES_Key())
        .value_or(std::string());
  } catch (const AESCryptionError& error) {
    throw DocumentError(path, error.what());
  }
}

// Whether `file` already holds exactly `bytes`, so that a rewrite would change nothing (the
// start saves the documents it has just read back).
bool HoldsBytes(const fs::path& file, std::string_view bytes) {
  std::error_code error;
  // Comparing sizes first avoids reading a file that must differ. A missing file sets the error
  // and counts as different.
  if (fs::file_size(file, error) != bytes.size() || error)
    return false;
  try {
    return engine::Files::ReadFile(file) == bytes;
  } catch (const engine::FileError&) {
    // An unreadable file counts as different, so WriteText goes on to replace it.
    return false;
  }
}

}  // namespace

namespace DocumentFile {

std::optional<std::string> ReadText(const std::string& path, bool encrypted) {
  if (!FileExists(path))
    return std::nullopt;
  std::string text;
  try {
    text = WithoutByteOrderMark(engine::Files::ReadFile(path));
  } catch (const engine::FileError& error) {
    throw DocumentError(path, error.what());
  }
  return encrypted ? Deciphered(path, text) : text;
}

void WriteText(const std::string& path, std::string_view text, bool encrypted) {
  fs::path file(path);
  if (!ParentFolderExists(path))
    fs::create_directories(file.parent_path());
  std::string bytes(kByteOrderMark);
  if (encrypted)
    bytes += AESCryption::Encrypt(text, AESCryption::AES_IV(), AESCryption::AES_Key());
  else
    bytes += text;
  if (!HoldsBytes(file, bytes))
    engine::Files::WriteFileAtomic(file, bytes);
}

void Remove(const std::string& path) {
  // A missing file is no error here; other failures throw.
  fs::remove(path);
}

void RemoveParentFolder(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (fs::exists(folder))
    fs::remove_all(folder);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  // With the error code, a failed query gives false instead of throwing, and so does a folder at
  // this path.
  return fs::is_regular_file(path, error);
}

bool ParentFolderExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(fs::path(path).parent_path(), error);
}

}  // namespace DocumentFile
