// Player preferences: a small typed key-value store kept in one JSON file of the data directory.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Values keep the type they were set with: a getter for another type (GetInt on a float key,
// GetFloat on an int key, ...) returns its default. Changes reach the disk only on Save().
// Main thread only.
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kCorruptCopySuffix = ".corrupt";

  // Loads `directory`/prefs.json when present. A file that cannot be parsed is logged and the
  // store starts empty; the file keeps its bytes until the next Save, which first copies it to
  // prefs.json.corrupt.
  explicit Prefs(std::filesystem::path directory);

  // The preferences of this run, in Files::DataDir() as it is on the first call.
  static Prefs& Get();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  // Throws std::invalid_argument for NaN or infinity, which JSON cannot hold.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every value atomically and durably; throws FileError and keeps the old file.
  void Save();

  const std::filesystem::path& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;

  template <class T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value);
  void Load();
  void KeepCorruptCopy() const;

  std::filesystem::path path_;
  std::map<std::string, Value, std::less<>> values_;
  bool fileIsCorrupt_ = false;
};

}  // namespace engine
