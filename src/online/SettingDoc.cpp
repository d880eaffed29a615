/*
 * Compares the client's version with the one in the settings and unpacks the seed table stored
 * there as text. Both versions go through MajorMinor, so a malformed one on either side throws
 * before any comparison.
 */
#include "online/SettingDoc.h"

#include <charconv>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "storage/json/StoreSerializer.h"

namespace {

// Major and minor of "1.2" or "1.2.9"; later parts are checked for being numbers too.
std::pair<int, int> MajorMinor(std::string_view version) {
  std::vector<int> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = version.find('.', start);
    // The last part has no dot after it, so its count stays npos and substr takes the rest.
    std::string_view part =
        version.substr(start, end == std::string_view::npos ? end : end - start);
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops quietly at the first non-digit, so "2b" is caught by the pointer test;
    // "1.2." fails on its empty last part.
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size())
      throw std::invalid_argument(fmt::format("バージョンの形式が違います: \"{}\"", version));
    parts.push_back(value);
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  if (parts.size() < 2)
    throw std::invalid_argument(
        fmt::format("バージョンにマイナー番号がありません: \"{}\"", version));
  return {parts[0], parts[1]};
}

}  // namespace

SettingDoc::UpdateStatus SettingDoc::CheckUpdate(std::string_view clientVersion) const {
  auto [clientMajor, clientMinor] = MajorMinor(clientVersion);
  auto [major, minor] = MajorMinor(Version);
  // Numbers are compared, not text: client 1.9 against 1.10 gives Update.
  if (clientMajor != major)
    return clientMajor < major ? UpdateStatus::Update : UpdateStatus::Wait;
  if (clientMinor != minor)
    return clientMinor < minor ? UpdateStatus::Update : UpdateStatus::Wait;
  return UpdateStatus::Ok;
}

::RandomSeedRangeListEntity SettingDoc::RandomSeedRangeListEntity() const {
  // Text that yields no value becomes an entity without Items, on which GetRandom throws.
  return DeserializeFromStore<::RandomSeedRangeListEntity>(RandomSeedRangeListEntityJson)
      .value_or(::RandomSeedRangeListEntity{});
}
