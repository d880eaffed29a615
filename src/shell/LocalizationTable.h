// The packaged text tables: JSON objects of key → {"type": 0 or 1, "Data": "text"}.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct LocalizationTrans {
  enum class Type { None = 0, List = 1 };

  Type type = Type::None;
  std::string Data;

  // The entries of a list text: Data split at every "," followed by a line break, empty
  // entries kept.
  std::vector<std::string> Entries() const;
};

using LocalizationTable = std::unordered_map<std::string, LocalizationTrans>;

// Parses a table; throws std::runtime_error naming `source` (and the key) when it is malformed.
LocalizationTable ParseLocalizationTable(std::string_view json, std::string_view source);
// The table at a resource path ("Localization/lang_en/all"); none when it does not exist.
std::optional<LocalizationTable> LoadLocalizationTable(const std::string& resourcePath);
// Adds every entry of `more` to `table`; throws std::runtime_error naming a key both hold.
void MergeLocalizationTable(LocalizationTable& table, const LocalizationTable& more);
