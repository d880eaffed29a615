#include <gtest/gtest.h>

#include <vector>

#include "backend/core/KnownBlockIds.h"
#include "gamedata/BaseBlockMetaUtil.h"

// The backend accepts a stored fortress only with blocks the game can build.
TEST(KnownBlockIdsTest, TheBackendKnowsExactlyTheGamesBlocks) {
  BaseBlockMetaUtil registry;
  std::vector<int> gameIds;
  for (const auto& meta : registry.All())
    gameIds.push_back(meta->ID());
  const std::vector<int> backendIds(backend::kKnownBlockIds.begin(), backend::kKnownBlockIds.end());
  EXPECT_EQ(backendIds, gameIds);
}
