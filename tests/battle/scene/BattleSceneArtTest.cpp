/*
 * Builds each costly scenery picture twice, first without an engine and then with a headless one
 * alive, and checks that the second has only zero bytes but the same name, size, scale and pivot.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/scene/BattleSceneArt.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

bool Blank(const engine::Sprite& picture) {
  return std::all_of(picture.rgba.begin(), picture.rgba.end(), [](auto p) { return p == 0; });
}

}  // namespace

// Headless, the costly scenery is a blank picture that takes the drawn one's place exactly.
TEST(BattleSceneArtTest, HeadlessSceneryIsBlankButSizedAndPlacedLikeTheDrawnOne) {
  for (auto picture : {&BattleSceneArt::Backdrop, &BattleSceneArt::GroundTile}) {
    const BattleSceneArt::Picture drawn = picture();
    // The drawn picture must be taken before these two exist. They end with each pass, so the next
    // picture is drawn for real again.
    engine::HeadlessPlatform platform;
    engine::Engine headless(platform);
    const BattleSceneArt::Picture blank = picture();
    SCOPED_TRACE(drawn->name);
    EXPECT_FALSE(Blank(*drawn));
    EXPECT_TRUE(Blank(*blank));
    EXPECT_EQ(blank->name, drawn->name);
    EXPECT_EQ(blank->width, drawn->width);
    EXPECT_EQ(blank->height, drawn->height);
    EXPECT_EQ(blank->rgba.size(), drawn->rgba.size());
    EXPECT_EQ(blank->pixelsPerUnit, drawn->pixelsPerUnit);
    EXPECT_EQ(blank->pivot.x, drawn->pivot.x);
    EXPECT_EQ(blank->pivot.y, drawn->pivot.y);
  }
}
