// The matchmaking seed table: which seeds a player of a given rank draws, so players of similar
// rank sit close together in the seed space. Stored as JSON text in the settings document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/json/JsonCodec.h"

struct RandomSeedRange {
  static constexpr int MAX_RANK_VALUE = 999999999;

  int MinRank = 0;
  int MaxRankExclusive = 0;
  int MinRandom = 0;
  int MaxRandomExclusive = 0;
};

struct RandomSeedRangeListEntity {
  // Rows in priority order; absent when the settings carry no table ("{}").
  std::optional<std::vector<RandomSeedRange>> Items;

  // A seed from the first row whose rank range holds `rank`; 1 to 10 when no row does.
  // Throws std::runtime_error when there is no table at all.
  int GetRandom(int rank) const;

  // The sample table: ranks from 500 draw seeds in [1000, 2000), below 500 in [0, 1000).
  static RandomSeedRangeListEntity Sample();
  // Logs the sample table's JSON text, to paste into the settings.
  static void DumpJson();
};

template <>
struct JsonFields<RandomSeedRange> {
  static constexpr auto Properties =
      std::make_tuple(Property("MaxRankExclusive", &RandomSeedRange::MaxRankExclusive),
                      Property("MinRank", &RandomSeedRange::MinRank),
                      Property("MaxRandomExclusive", &RandomSeedRange::MaxRandomExclusive),
                      Property("MinRandom", &RandomSeedRange::MinRandom));
};
template <>
struct JsonFields<RandomSeedRangeListEntity> {
  static constexpr auto Properties =
      std::make_tuple(Property("Items", &RandomSeedRangeListEntity::Items));
};
