/*
 * Turns packaged JSON into a key-to-text map, checking each entry on the way so that lookups later
 * need no checks. Loading reads the resource and passes its path on as the source, which the parse
 * errors then name. Only an absent file is a normal outcome; malformed content and other read
 * errors throw.
 */
#include "shell/LocalizationTable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Files.h"
#include "platform/core/PackagedText.h"

namespace {

constexpr std::string_view LIST_SEPARATOR = ",\n";

LocalizationTrans::Type TypeOf(const nlohmann::json& value, std::string_view key,
                               std::string_view source) {
  // A non-integer such as "1" or 1.0 becomes -1 and is rejected below with the out-of-range
  // numbers, which keeps the cast to the enum valid.
  int type = value.is_number_integer() ? value.get<int>() : -1;
  if (type != 0 && type != 1)
    throw std::runtime_error(
        fmt::format("{}: key '{}' has an unknown type: {}", source, key, value.dump()));
  return static_cast<LocalizationTrans::Type>(type);
}

LocalizationTrans TransOf(const nlohmann::json& entry, std::string_view key,
                          std::string_view source) {
  // The order matters: contains must confirm the key first, because operator[] on a const json
  // object requires it to exist.
  if (!entry.is_object() || !entry.contains("Data") || !entry["Data"].is_string())
    throw std::runtime_error(
        fmt::format("{}: key '{}' has no text: {}", source, key, entry.dump()));
  LocalizationTrans trans;
  // An entry without "type" counts as None; a present but invalid one throws.
  trans.type =
      entry.contains("type") ? TypeOf(entry["type"], key, source) : LocalizationTrans::Type::None;
  trans.Data = entry["Data"].get<std::string>();
  return trans;
}

}  // namespace

// The type is not consulted, so a None text is split as well.
std::vector<std::string> LocalizationTrans::Entries() const {
  std::vector<std::string> entries;
  std::size_t start = 0;
  // "a,\nb,\n" gives "a" (start moves to 3), then "b" (start moves to 6); a comma without a line
  // break stays inside its entry.
  for (std::size_t at = Data.find(LIST_SEPARATOR); at != std::string::npos;
       at = Data.find(LIST_SEPARATOR, start)) {
    entries.push_back(Data.substr(start, at - start));
    start = at + LIST_SEPARATOR.size();
  }
  // The rest after the last separator, "" in that example; empty Data therefore gives one empty
  // entry, never an empty vector.
  entries.push_back(Data.substr(start));
  return entries;
}

LocalizationTable ParseLocalizationTable(std::string_view json, std::string_view source) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& error) {
    throw std::runtime_error(fmt::format("{}: not a text table: {}", source, error.what()));
  }
  // Valid JSON such as [] parses without error but has no keys to read.
  if (!document.is_object())
    throw std::runtime_error(fmt::format("{}: not a text table: {}", source, document.type_name()));
  LocalizationTable table;
  for (const auto& [key, entry] : document.items())
    table.emplace(key, TransOf(entry, key, source));
  return table;
}

std::optional<LocalizationTable> LoadLocalizationTable(const std::string& resourcePath) {
  std::string text;
  try {
    text = engine::PackagedText::ReadResource(resourcePath);
  } catch (const engine::FileError& error) {
    if (error.code() != std::errc::no_such_file_or_directory)
      throw;
    return std::nullopt;
  }
  return ParseLocalizationTable(text, resourcePath);
}

void MergeLocalizationTable(LocalizationTable& table, const LocalizationTable& more) {
  // A throw on a duplicate leaves the entries added before it in the table.
  for (const auto& [key, trans] : more)
    if (!table.emplace(key, trans).second)
      throw std::runtime_error("key: " + key + " is defined in two tables");
}
