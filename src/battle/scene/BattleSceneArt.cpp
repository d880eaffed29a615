/*
 * Draws the battle's pictures on demand. Each accessor holds its picture in a function-local
 * static, so the first call pays for the drawing and later calls return the same shared sprite. A
 * change made through one of the non-const pointers is therefore seen by every holder of that
 * picture.
 */
#include "battle/scene/BattleSceneArt.h"

#include "assets/art/BattleArt.h"
#include "assets/art/DrawCanvas.h"
#include "gamedata/blocks/AbsBlockMeta.h"

namespace {

constexpr int kBackdropWidth = 992;
constexpr int kBackdropHeight = 384;
constexpr int kGroundTileWidth = 256;
constexpr int kGroundTileHeight = 404;  // the floor picture's 6.32 units

// Runs make on every call; the drawing happens once only because each caller stores the result in
// a static.
template <class Make>
auto Once(Make make) {
  using Sprite = engine::Sprite;
  return std::make_shared<Sprite>(make());
}

// Fills a white disc, then clears the alpha of its middle, measuring from pixel centres. With 128
// pixels and thickness 22, r is 64: the disc reaches radius 63 and everything nearer than 42 turns
// transparent, which leaves a band about 21 pixels wide.
engine::Sprite Ring(int pixels, float thickness) {
  draw::Canvas c(pixels, pixels);
  const float r = pixels / 2.0f;
  c.Circle(r, r, r - 1.0f, draw::Hex(0xffffff));
  c.Each([&](int x, int y, draw::Rgb&, float& a) {
    const float dx = x + 0.5f - r, dy = y + 0.5f - r;
    if (dx * dx + dy * dy < (r - thickness) * (r - thickness))
      a = 0.0f;
  });
  return c.ToSprite("gauge_ring", 100.0f, {0.5f, 0.5f});
}

}  // namespace

namespace BattleSceneArt {

Picture Sky() {
  static const Picture sky = Once(
      [] { return engine::Sprite::Filled("sky", 4, 4, engine::Sprite::Pack(0x4a, 0x86, 0xd8)); });
  return sky;
}

Picture Backdrop() {
  static const Picture backdrop = Once([] {
    engine::Sprite sprite = BattleArt::Background(kBackdropWidth, kBackdropHeight);
    // Half the pixels per unit doubles the size in the world, so 992 pixels span what 1984 would
    // at the normal scale.
    sprite.pixelsPerUnit = BattleArt::PIXELS_PER_UNIT / 2.0f;
    return sprite;
  });
  return backdrop;
}

Picture GroundTile() {
  static const Picture ground =
      Once([] { return BattleArt::Ground(kGroundTileWidth, kGroundTileHeight); });
  return ground;
}

Picture WallTile() {
  static const Picture wall = Once([] {
    engine::Sprite sprite = BattleArt::Block(AbsBlockMeta::ID_ROCK);
    // Changes this local sprite only, so the wall stands on its bottom edge while the pivot of
    // other rock sprites stays as it is.
    sprite.pivot = {0.5f, 0.0f};
    return sprite;
  });
  return wall;
}

Picture CatapultBody() {
  static const Picture body = Once([] { return BattleArt::Catapult().body; });
  return body;
}

Picture CatapultArm() {
  static const Picture arm = Once([] { return BattleArt::Catapult().arm; });
  return arm;
}

Picture TrackDot() {
  static const Picture dot = Once([] {
    draw::Canvas c(16, 16);
    // Radius 7 around the centre of a 16-pixel canvas leaves one pixel free on each side before
    // the outline is drawn.
    c.Circle(8, 8, 7, draw::Hex(0xffffff));
    c.Outline(draw::Hex(0x3a3a3a));
    return c.ToSprite("track_dot", BattleArt::PIXELS_PER_UNIT, {0.5f, 0.5f});
  });
  return dot;
}

std::shared_ptr<engine::Sprite> GaugeRing() {
  static const auto ring = Once([] { return Ring(128, 22.0f); });
  return ring;
}

std::shared_ptr<engine::Sprite> CrystalIcon() {
  static const auto icon = Once([] { return BattleArt::Crystal(); });
  return icon;
}

std::shared_ptr<engine::Sprite> MiniCrystalIcon() {
  static const auto icon = Once([] { return BattleArt::MiniCrystal(); });
  return icon;
}

}  // namespace BattleSceneArt
