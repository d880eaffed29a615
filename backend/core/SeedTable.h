// The matchmaking seed table of the settings document: rank ranges and the seeds
// ("battleRandom") their players draw from.
#pragma once

#include <random>
#include <string_view>
#include <vector>

namespace backend {

struct SeedRange {
  long long minRank = 0;
  long long maxRankExclusive = 0;
  long long minRandom = 0;
  long long maxRandomExclusive = 0;
};

// The table a new settings document starts with, as stored JSON text.
inline constexpr std::string_view kDefaultSeedTableJson =
    R"({"Items":[{"MinRank":500,"MaxRankExclusive":999999999,"MinRandom":1000,)"
    R"("MaxRandomExclusive":2000},{"MinRank":-999999999,"MaxRankExclusive":500,)"
    R"("MinRandom":0,"MaxRandomExclusive":1000}]})";

// The rows of a stored table; empty for text that is not a table.
std::vector<SeedRange> ParseSeedTable(std::string_view json);
// A seed for `rank` from the first row that holds it; 1 to 10 when no row does.
long long DrawSeed(const std::vector<SeedRange>& table, long long rank, std::mt19937_64& random);

}  // namespace backend
