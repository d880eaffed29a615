#include <gtest/gtest.h>

#include "battle/spawn/SafeAreaSpawnPanel.h"

namespace {

using Insets = SafeAreaSpawnPanel::Insets;

TEST(SafeAreaSpawnPanel, InsetsFollowTheUnsafeEdgesWithTheBottomCapped) {
  // A 1080-high canvas at orthographic size 5 and a 150-high panel: the bottom inset stops at
  // 1080 / 10 × 2 − 150 = 66.
  struct Case {
    engine::Rect safeArea;
    Insets insets;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {0, 0, 0}},
      {{88.2f, 40.7f, 1743.5f, 1039.3f}, {89, 40, 89}},  // left up, bottom down, right up
      {{0, 300, 1920, 780}, {0, 66, 0}},
      {{0, -12, 1920, 1080}, {0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SafeAreaSpawnPanel::CalcInsets(c.safeArea, 1920, 1080, 5, 150, 2), c.insets)
        << c.safeArea.x << ", " << c.safeArea.y;

  EXPECT_EQ(SafeAreaSpawnPanel::CalcInsets({0, 30, 1920, 1050}, 1920, 1080, 40, 150, 2).bottom, 0)
      << "zoomed far out there is no room to lift the panel";
}

}  // namespace
