/*
 * Turns the stored table text into rank rows and draws a player's seed from the first usable row,
 * falling back to a fixed range when the text or the rows give none.
 */
#include "backend/core/SeedTable.h"

#include <nlohmann/json.hpp>

namespace backend {

namespace {

constexpr long long kNewPlayerSeedMin = 1;
constexpr long long kNewPlayerSeedEnd = 11;

// A missing or non-integer member counts as 0, so an empty row object spans no ranks and never
// matches.
long long Member(const nlohmann::json& row, const char* name) {
  auto it = row.find(name);
  return it != row.end() && it->is_number_integer() ? it->get<long long>() : 0;
}

}  // namespace

std::vector<SeedRange> ParseSeedTable(std::string_view json) {
  // Parsing without exceptions turns malformed text into a discarded value, which fails the object
  // test below.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  std::vector<SeedRange> table;
  if (!parsed.is_object() || !parsed.contains("Items") || !parsed["Items"].is_array())
    return table;
  for (const nlohmann::json& row : parsed["Items"]) {
    if (!row.is_object())
      continue;
    table.push_back({Member(row, "MinRank"), Member(row, "MaxRankExclusive"),
                     Member(row, "MinRandom"), Member(row, "MaxRandomExclusive")});
  }
  return table;
}

long long DrawSeed(const std::vector<SeedRange>& table, long long rank, std::mt19937_64& random) {
  long long low = kNewPlayerSeedMin;
  long long end = kNewPlayerSeedEnd;
  for (const SeedRange& row : table) {
    // A row with an empty seed range is passed over, as it would hand the distribution reversed
    // bounds.
    if (row.minRank <= rank && rank < row.maxRankExclusive &&
        row.minRandom < row.maxRandomExclusive) {
      low = row.minRandom;
      end = row.maxRandomExclusive;
      break;
    }
  }
  // The distribution includes both bounds, so a row of 1000 to 2000 draws 1000 to 1999.
  return std::uniform_int_distribution<long long>(low, end - 1)(random);
}

}  // namespace backend
