/*
 * Draws or fetches the battle scene's pictures on first request and keeps each in a function-local
 * static for the rest of the run. Callers therefore share one sprite per picture. The backdrop and
 * the ground have blank doubles for headless runs, with the same size and placing, so that the
 * layout comes out alike.
 */
#include "battle/scene/BattleSceneArt.h"

#include "assets/art/BattleArt.h"
#include "assets/art/DrawCanvas.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "platform/core/Engine.h"

namespace {

constexpr int kBackdropWidth = 992;
constexpr int kBackdropHeight = 384;
constexpr int kGroundTileWidth = 256;
constexpr int kGroundTileHeight = 404;  // the floor picture's 6.32 units
constexpr int kStandWidth = 128;
constexpr int kStandHeight = 64;

// Makes a new sprite on each call, whatever the name suggests; it is the static variable at the
// place of use that keeps it to one.
template <class Make>
auto Once(Make make) {
  using Sprite = engine::Sprite;
  return std::make_shared<Sprite>(make());
}

// Paints a white disc and then clears its middle. For 128 pixels and a thickness of 22 the disc's
// radius is 63 and the hole's 42, which leaves a band of 21 pixels.
engine::Sprite Ring(int pixels, float thickness) {
  draw::Canvas c(pixels, pixels);
  const float r = pixels / 2.0f;
  c.Circle(r, r, r - 1.0f, draw::Hex(0xffffff));
  c.Each([&](int x, int y, draw::Rgb&, float& a) {
    // Measured from the pixel's centre, hence the half, so that the hole is symmetrical.
    const float dx = x + 0.5f - r, dy = y + 0.5f - r;
    if (dx * dx + dy * dy < (r - thickness) * (r - thickness))
      a = 0.0f;
  });
  return c.ToSprite("gauge_ring", 100.0f, {0.5f, 0.5f});
}

// Two posts under the wheels, a beam on top and a cross brace.
engine::Sprite Trestle() {
  const draw::Rgb wood = draw::Hex(0x9a6a3a);
  const draw::Rgb dark = draw::Hex(0x5b3716);
  draw::Canvas c(kStandWidth, kStandHeight);
  // The braces go first, so that the posts and the beam cover their ends.
  c.Line({26.0f, 4.0f}, {102.0f, 60.0f}, 6.0f, dark);
  c.Line({102.0f, 4.0f}, {26.0f, 60.0f}, 6.0f, dark);
  // The posts run the full height of the picture, so storeys stacked below one another join
  // without a gap.
  for (float x : {16.0f, 104.0f})
    c.Rect(x, 0.0f, x + 10.0f, static_cast<float>(kStandHeight), wood);
  c.Rect(10.0f, 0.0f, 118.0f, 8.0f, wood);
  c.Rect(10.0f, 7.0f, 118.0f, 9.0f, dark);
  return c.ToSprite("catapult_stand", BattleArt::PIXELS_PER_UNIT, {0.5f, 1.0f});
}

// Sizes scale with the radius: at 96 pixels the rim reaches 47, the face 38.4 and the bright
// middle 26.4. Later shapes cover earlier ones, so the order matters.
engine::Sprite GoldCoin(int pixels) {
  draw::Canvas c(pixels, pixels);
  const float r = pixels / 2.0f;
  c.Circle(r, r, r - 1.0f, draw::Hex(0xb8860b));
  c.Circle(r, r, r * 0.8f, draw::Hex(0xf2c230));
  c.Circle(r, r, r * 0.55f, draw::Hex(0xffdf6b));
  c.Rect(r - r * 0.12f, r - r * 0.4f, r + r * 0.12f, r + r * 0.4f, draw::Hex(0xd9a520));
  return c.ToSprite("coin", 100.0f, {0.5f, 0.5f});
}

}  // namespace

namespace BattleSceneArt {

Picture Sky() {
  static const Picture sky = Once(
      [] { return engine::Sprite::Filled("sky", 4, 4, engine::Sprite::Pack(0x4a, 0x86, 0xd8)); });
  return sky;
}

namespace {

// Headless, nothing is shown: a blank picture of the same size and placing stands in.
bool PicturesShown() {
  // Without a running engine the pictures count as shown. That test has to come first, as
  // Current() is asked only when there is an engine.
  return !engine::Engine::HasCurrent() || !engine::Engine::Current().platform().headless();
}

engine::Sprite BlankLike(std::string name, int width, int height, float pixelsPerUnit,
                         engine::Vector2 pivot) {
  engine::Sprite blank = engine::Sprite::Filled(std::move(name), width, height, 0);
  // Size, density and pivot decide how a sprite is placed and tiled, so they must follow the real
  // picture whenever that changes.
  blank.pixelsPerUnit = pixelsPerUnit;
  blank.pivot = pivot;
  return blank;
}

}  // namespace

Picture Backdrop() {
  // Half the usual density shows each pixel at twice the size, so a small picture covers a wide
  // field.
  constexpr float kPixelsPerUnit = BattleArt::PIXELS_PER_UNIT / 2.0f;
  if (!PicturesShown()) {
    static const Picture blank = Once([] {
      return BlankLike("background", kBackdropWidth, kBackdropHeight, kPixelsPerUnit, {0.5f, 0.5f});
    });
    return blank;
  }
  static const Picture backdrop = Once([] {
    engine::Sprite sprite = BattleArt::Background(kBackdropWidth, kBackdropHeight);
    sprite.pixelsPerUnit = kPixelsPerUnit;
    return sprite;
  });
  return backdrop;
}

Picture GroundTile() {
  if (!PicturesShown()) {
    static const Picture blank = Once([] {
      return BlankLike("ground", kGroundTileWidth, kGroundTileHeight, BattleArt::PIXELS_PER_UNIT,
                       {0.5f, 1.0f});
    });
    return blank;
  }
  static const Picture ground =
      Once([] { return BattleArt::Ground(kGroundTileWidth, kGroundTileHeight); });
  return ground;
}

Picture WallTile() {
  static const Picture wall = Once([] {
    engine::Sprite sprite = BattleArt::Block(AbsBlockMeta::ID_ROCK);
    // Changes this copy only; the block's own picture keeps its pivot.
    sprite.pivot = {0.5f, 0.0f};
    return sprite;
  });
  return wall;
}

Picture CatapultBody() {
  // Body and arm are cut from separate Catapult() calls, each keeping just its part.
  static const Picture body = Once([] { return BattleArt::Catapult().body; });
  return body;
}

Picture CatapultArm() {
  static const Picture arm = Once([] { return BattleArt::Catapult().arm; });
  return arm;
}

Picture CatapultStand() {
  static const Picture stand = Once([] { return Trestle(); });
  return stand;
}

Picture TrackDot() {
  // A radius of 7 in a 16 pixel square leaves a pixel free on each side for the outline.
  static const Picture dot = Once([] {
    draw::Canvas c(16, 16);
    c.Circle(8, 8, 7, draw::Hex(0xffffff));
    c.Outline(draw::Hex(0x3a3a3a));
    return c.ToSprite("track_dot", BattleArt::PIXELS_PER_UNIT, {0.5f, 0.5f});
  });
  return dot;
}

// Not const, unlike the pictures above, because Image::SetSprite takes a mutable sprite. It is
// still shared, so tint the image and leave the sprite alone.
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

std::shared_ptr<engine::Sprite> Coin() {
  static const auto coin = Once([] { return GoldCoin(96); });
  return coin;
}

}  // namespace BattleSceneArt
