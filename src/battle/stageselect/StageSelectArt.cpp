/*
 * Paints sprites pixel by pixel from shape formulas, with row 0 at the top. The star and lock
 * painters start from a sprite filled with 0 and overwrite just the pixels inside their shapes;
 * the thumbnail painter overwrites every pixel. Stars and lock are kept in function statics, while
 * each thumbnail call paints a new sprite. Registration gives the asset store one painting
 * callback per free address.
 */
#include "battle/stageselect/StageSelectArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamedata/StageSettingSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "shell/FormatMod.h"
#include "shell/PathConst.h"

using engine::Sprite;

namespace {

constexpr int kStarPixels = 64;
constexpr int kLockPixels = 96;
constexpr int kThumbWidth = 320;
constexpr int kThumbHeight = 180;

// Clamping first makes a colour sum above 1 saturate instead of wrapping: 1.2 gives 255.
std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Rgb(float r, float g, float b) {
  return Sprite::Pack(Byte(r), Byte(g), Byte(b));
}

// Inside a five-pointed star of outer radius 1 centred at the origin, y up (even-odd rule over
// its ten corners).
bool InStar(float x, float y) {
  constexpr int kCorners = 10;
  constexpr float kInner = 0.45f;
  // Corner 0 points straight up, as sine feeds x; even corners lie at radius 1, odd ones at 0.45,
  // 36 degrees apart.
  auto corner = [](int i) {
    float angle = engine::mathf::kPi * static_cast<float>(i) / 5.0f;
    float r = i % 2 == 0 ? 1.0f : kInner;
    return engine::Vector2{r * std::sin(angle), r * std::cos(angle)};
  };
  bool inside = false;
  for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
    engine::Vector2 a = corner(i);
    engine::Vector2 b = corner(j);
    // Toggles for each edge crossed by a ray going right. The first test skips horizontal edges,
    // so the division never sees zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

std::shared_ptr<Sprite> DrawStar(bool earned) {
  auto sprite = std::make_shared<Sprite>(
      Sprite::Filled(earned ? "star" : "unstar", kStarPixels, kStarPixels, 0));
  std::uint32_t fill = earned ? Rgb(1.0f, 0.8f, 0.2f) : Rgb(0.42f, 0.44f, 0.48f);
  constexpr float half = kStarPixels / 2.0f;
  // Samples pixel centres and flips y; dividing by 31 rather than 32 leaves a one-pixel margin.
  for (int y = 0; y < kStarPixels; ++y)
    for (int x = 0; x < kStarPixels; ++x)
      if (InStar((x + 0.5f - half) / (half - 1.0f), (half - y - 0.5f) / (half - 1.0f)))
        sprite->At(x, y) = fill;
  return sprite;
}

std::shared_ptr<Sprite> DrawLock() {
  auto sprite = std::make_shared<Sprite>(Sprite::Filled("lock", kLockPixels, kLockPixels, 0));
  const std::uint32_t metal = Rgb(0.86f, 0.86f, 0.82f);
  const std::uint32_t hole = Rgb(0.2f, 0.2f, 0.22f);
  constexpr float cx = kLockPixels / 2.0f;
  for (int y = 0; y < kLockPixels; ++y)
    for (int x = 0; x < kLockPixels; ++x) {
      float px = x + 0.5f - cx;
      float py = y + 0.5f;
      bool body = py >= 44.0f && py <= 90.0f && std::fabs(px) <= 34.0f;
      // The ring is centred on the body's top edge and cut there, leaving an arch that peaks at y
      // = 16.
      float ring = std::hypot(px, py - 44.0f);
      bool shackle = py < 44.0f && ring >= 18.0f && ring <= 28.0f;
      bool keyhole = std::hypot(px, py - 62.0f) <= 7.0f ||
                     (std::fabs(px) <= 3.0f && py >= 62.0f && py <= 78.0f);
      if (body)
        sprite->At(x, y) = keyhole ? hole : metal;
      else if (shackle)
        sprite->At(x, y) = metal;
    }
  return sprite;
}

}  // namespace

// Each drawn once and shared: every stage card shows the same stars and padlock.
std::shared_ptr<Sprite> StageSelectArt::Star(bool earned) {
  static const std::shared_ptr<Sprite> gold = DrawStar(true);
  static const std::shared_ptr<Sprite> grey = DrawStar(false);
  return earned ? gold : grey;
}

std::shared_ptr<Sprite> StageSelectArt::Lock() {
  static const std::shared_ptr<Sprite> lock = DrawLock();
  return lock;
}

std::shared_ptr<Sprite> StageSelectArt::Thumbnail(int level, int wave) {
  auto sprite = std::make_shared<Sprite>(
      Sprite::Filled("thumb_" + FormatMod::StageName(level, wave), kThumbWidth, kThumbHeight, 0));
  // Level 3 gives hue 0.7. Tint repeats every five waves, but the hill's phase uses the raw wave,
  // so waves 2 and 7 still differ.
  float hue = 0.35f * static_cast<float>(level - 1);
  float tint = 0.04f * static_cast<float>(wave % 5);
  for (int y = 0; y < kThumbHeight; ++y)
    for (int x = 0; x < kThumbWidth; ++x) {
      float u = static_cast<float>(x) / kThumbWidth;
      float v = static_cast<float>(y) / kThumbHeight;  // 0 at the top
      float hill = 0.62f + 0.08f * std::sin(u * 7.0f + static_cast<float>(wave));
      // Solid below v = 0.48; above that, fmod leaves battlements 0.03 wide with 0.02 gaps.
      bool fortress =
          u > 0.12f && u < 0.34f && v > 0.38f && (v > 0.48f || std::fmod(u, 0.05f) < 0.03f);
      std::uint32_t pixel;
      if (fortress)
        pixel = Rgb(0.55f - tint, 0.5f - tint, 0.5f);
      else if (v > hill)
        pixel = Rgb(0.25f + hue * 0.5f, 0.55f - hue * 0.3f + tint, 0.22f);
      else
        pixel = Rgb(0.45f + hue * 0.6f * v, 0.7f - hue * 0.25f, 0.95f - hue * 0.3f - v * 0.2f);
      sprite->At(x, y) = pixel;
    }
  return sprite;
}

void StageSelectArt::RegisterThumbnails(engine::Assets& assets, const StageSettingSO& so) {
  for (const StageNumber& stage : so.Stages()) {
    std::string address =
        fmt::format(fmt::runtime(PathConst::STAGE_THUMBNAIL_TEMPLATE), FormatMod::StageName(stage));
    // A picture registered earlier keeps its address.
    if (assets.IsRegistered(address))
      continue;
    // The stage is captured by value because the callback can outlive this loop.
    assets.Register<Sprite>(std::move(address),
                            [stage] { return StageSelectArt::Thumbnail(stage.Level, stage.Wave); });
  }
}
