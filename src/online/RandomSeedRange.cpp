/*
 * Turns a player's rank into a random matchmaking seed by scanning the table's rows, and builds a
 * sample table whose JSON can be logged.
 */
#include "online/RandomSeedRange.h"

#include <stdexcept>

#include "online/OnlineRandom.h"
#include "platform/core/Log.h"
#include "storage/json/StoreSerializer.h"

namespace {

// The seed range of a new player, and of a rank the table does not cover.
constexpr int kFallbackMinRandom = 1;
constexpr int kFallbackMaxRandomExclusive = 11;

}  // namespace

int RandomSeedRangeListEntity::GetRandom(int rank) const {
  if (!Items)
    throw std::runtime_error("マッチングのシード表がありません。");
  // The first match wins, so row order matters where ranges overlap. In the sample table rank 500
  // takes the first row and 499 the second. A table that is present but empty falls through to the
  // fallback range.
  for (const RandomSeedRange& range : *Items) {
    if (range.MinRank <= rank && rank < range.MaxRankExclusive)
      return OnlineRandom::Range(range.MinRandom, range.MaxRandomExclusive);
  }
  return OnlineRandom::Range(kFallbackMinRandom, kFallbackMaxRandomExclusive);
}

RandomSeedRangeListEntity RandomSeedRangeListEntity::Sample() {
  RandomSeedRangeListEntity sample;
  sample.Items = std::vector<RandomSeedRange>{
      {500, RandomSeedRange::MAX_RANK_VALUE, 1000, 2000},
      {-RandomSeedRange::MAX_RANK_VALUE, 500, 0, 1000},
  };
  return sample;
}

void RandomSeedRangeListEntity::DumpJson() {
  engine::log::Info("{}", SerializeForStore(Sample()));
}
