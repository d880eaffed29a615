#include "shell/FirstRunData.h"

#include <gtest/gtest.h>

#include "storage/StorageFixture.h"
#include "storage/repo/UnitProductionRepo.h"

using FirstRunDataTest = StorageFixture;

TEST_F(FirstRunDataTest, NewPlayerGetsFiftyFiveBarbariansOnce) {
  EXPECT_TRUE(SetUnitProductionIfDefault());
  UnitProductionDictEntity production = UnitProductionRepo().LoadRecord();
  ASSERT_EQ(production.size(), 1u);
  EXPECT_EQ(production.at(1).UnitId, 1);
  EXPECT_EQ(production.at(1).Quantity, 55);

  // A stock the player changed is never replaced, not even an empty one.
  UnitProductionRepo().Save({});
  EXPECT_FALSE(SetUnitProductionIfDefault());
  EXPECT_TRUE(UnitProductionRepo().LoadRecord().empty());
}
