// A field picture's drawn size reaches its sprite renderer, which then covers that size instead
// of the picture's own, tiled or stretched.
#include "battle/field/TiledPicture.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

TEST(TiledPicture, TheRendererCoversTheDrawnSizeAboutThePicturesPivot) {
  HeadlessPlatform platform;
  Engine engine(platform);
  auto tile = std::make_shared<Sprite>(Sprite::Filled("ground", 200, 100, Sprite::Pack(0, 200, 0)));
  // The sprite is 200 by 100 pixels and draws 2 by 1 units. With this pivot its rectangle reaches
  // half the width to each side of the object and the whole height below it: x = -4.5 - 1 = -5.5
  // and y = -3 - 1 = -4.
  tile->pivot = {0.5f, 1.0f};  // the top centre
  const struct {
    const char* name;
    SpriteDrawMode mode;
  } cases[] = {{"tiled", SpriteDrawMode::Tiled}, {"stretched", SpriteDrawMode::Stretched}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& floor = engine.scenes().activeScene().CreateObject("wall_bottom");
    floor.transform().SetPosition({-4.5f, -3.0f, 0.0f});
    auto& renderer = floor.AddComponent<SpriteRenderer>(tile);
    EXPECT_EQ(renderer.bounds(), (Rect{-5.5f, -4.0f, 2.0f, 1.0f})) << "its own size at first";

    floor.AddComponent<TiledPicture>(c.mode).SetSize({46.0f, 6.32f});
    EXPECT_EQ(renderer.drawMode(), c.mode);
    const Rect bounds = renderer.bounds();
    // Half of 46 is 23, and -4.5 - 23 = -27.5: the new width spreads about the same pivot.
    EXPECT_FLOAT_EQ(bounds.x, -27.5f);
    EXPECT_FLOAT_EQ(bounds.width, 46.0f);
    EXPECT_FLOAT_EQ(bounds.yMax(), -3.0f) << "hangs from the ground line";
    EXPECT_FLOAT_EQ(bounds.height, 6.32f);

    // Scale multiplies the drawn size instead of replacing it: 46 * 0.5 = 23.
    floor.transform().SetLocalScale({0.5f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(renderer.bounds().width, 23.0f) << "the object's scale still applies";
  }
}
