/*
 * Checks the sprites that BattleArt draws by looking at their pixels, sizes and pivots.
 * EveryPicture gathers the blocks, weapons, units, projectiles, effects and scenery into one list,
 * which serves both the general check of drawability and unique names and the check that drawing
 * twice gives equal pixels. The other tests fix what single groups promise, such as ids, colours
 * that can be told apart and frames that differ. Pixels are read as 0xRRGGBBAA, so alpha is the
 * low byte.
 */
#include "assets/art/BattleArt.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Sprite;

namespace {

// The comparison is strict: a pixel whose alpha equals the limit is not counted.
int CountAlphaAbove(const Sprite& s, std::uint32_t alpha) {
  int count = 0;
  for (std::uint32_t p : s.rgba)
    count += (p & 0xffu) > alpha ? 1 : 0;
  return count;
}

// Opaque here means alpha above 128, so a half-transparent pixel at exactly 128 is left out.
int OpaquePixels(const Sprite& s) {
  int count = 0;
  for (std::uint32_t p : s.rgba)
    count += (p & 0xffu) > 128 ? 1 : 0;
  return count;
}

// A sprite that can be shown: named, sized, pixels for its size, a pivot inside it, not blank.
void ExpectDrawn(const Sprite& s) {
  SCOPED_TRACE(s.name);
  EXPECT_FALSE(s.name.empty());
  // A failed ASSERT returns from this helper only; the calling test goes on with its next sprite.
  ASSERT_GT(s.width, 0);
  ASSERT_GT(s.height, 0);
  // The width is widened before the multiplication, so the product is computed as size_t.
  EXPECT_EQ(s.rgba.size(), static_cast<std::size_t>(s.width) * s.height);
  EXPECT_FLOAT_EQ(s.pixelsPerUnit, BattleArt::PIXELS_PER_UNIT);
  EXPECT_GE(s.pivot.x, 0.0f);
  EXPECT_LE(s.pivot.x, 1.0f);
  EXPECT_GE(s.pivot.y, 0.0f);
  EXPECT_LE(s.pivot.y, 1.0f);
  // At least one percent of the area must show: a 64x64 sprite gives 4096 / 100 = 40, so 41
  // visible pixels are needed.
  EXPECT_GT(CountAlphaAbove(s, 24), s.width * s.height / 100) << "not blank";
}

// The average colour of the opaque pixels, as 0xRRGGBB.
std::uint32_t AverageColour(const Sprite& s) {
  double r = 0, g = 0, b = 0, n = 0;
  for (std::uint32_t p : s.rgba) {
    // Each pixel counts by its alpha, so faint edge pixels hardly shift the average and fully
    // clear ones do not count at all.
    double a = (p & 0xffu) / 255.0;
    r += (p >> 24) * a, g += ((p >> 16) & 0xffu) * a, b += ((p >> 8) & 0xffu) * a, n += a;
  }
  // Dividing by the summed alpha rather than the pixel count keeps a sprite with much empty space
  // from averaging towards black.
  auto c = [&](double v) { return static_cast<std::uint32_t>(v / n); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Sums the absolute differences of the three channels, from 0 to 765. For 0x102030 and 0x201030
// that is 16 + 16 + 0 = 32, just over the 30 that two blocks must differ by.
int ColourDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d += std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu));
  return d;
}

// Builds the list in a fixed order, which lets two calls be compared index by index. A new block,
// weapon or unit id joins by itself through the id lists, while a new kind of carrier, projectile
// or effect has to be added to the loops here.
std::vector<Sprite> EveryPicture() {
  std::vector<Sprite> all;
  for (int id : BattleArt::BlockIds()) {
    all.push_back(BattleArt::Block(id));
    for (Sprite& s : BattleArt::BlockDebris(id))
      all.push_back(std::move(s));
  }
  for (int id : BattleArt::WeaponBlockIds()) {
    WeaponBlockArt w = BattleArt::WeaponBlock(id);
    all.push_back(w.base);
    // The nose is optional, so it is tested before it is dereferenced.
    if (w.nose)
      all.push_back(*w.nose);
  }
  all.push_back(BattleArt::Crystal());
  all.push_back(BattleArt::MiniCrystal());
  for (int id : BattleArt::UnitIds())
    for (UnitPose pose : {UnitPose::Idle, UnitPose::Walk, UnitPose::Attack})
      for (Sprite& s : BattleArt::UnitFrames(id, pose))
        all.push_back(std::move(s));
  for (CarrierKind k : {CarrierKind::Cloud, CarrierKind::Thorn})
    all.push_back(BattleArt::Carrier(k));
  CatapultArt catapult = BattleArt::Catapult();
  all.push_back(catapult.body);
  all.push_back(catapult.arm);
  for (ProjectileKind k :
       {ProjectileKind::CannonBall, ProjectileKind::Arrow, ProjectileKind::Rocket,
        ProjectileKind::Shuriken, ProjectileKind::MudBall, ProjectileKind::IronBall})
    all.push_back(BattleArt::Projectile(k));
  for (EffectKind k : {EffectKind::HitSpark, EffectKind::Debris, EffectKind::Explosion,
                       EffectKind::HealSparkle, EffectKind::Soul, EffectKind::LockOn})
    for (Sprite& s : BattleArt::Effect(k))
      all.push_back(std::move(s));
  all.push_back(BattleArt::Gas());
  all.push_back(BattleArt::Background(320, 180));
  all.push_back(BattleArt::Ground(320, 64));
  return all;
}

}  // namespace

TEST(BattleArtTest, EveryPictureIsDrawnAndNamedOnce) {
  std::set<std::string> names;
  for (const Sprite& s : EveryPicture()) {
    ExpectDrawn(s);
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows up.
    EXPECT_TRUE(names.insert(s.name).second) << s.name;
  }
}

TEST(BattleArtTest, BlocksCoverOneWorldUnitAndDifferInColour) {
  const std::vector<int> ids = {3, 4, 5, 6, 7, 8, 9, 10, 11};
  // Order matters as well as content, since whole vectors are compared.
  EXPECT_EQ(BattleArt::BlockIds(), ids);
  std::vector<std::uint32_t> colours;
  for (int id : ids) {
    Sprite s = BattleArt::Block(id);
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 64);
    EXPECT_FLOAT_EQ(s.worldSize().x, 1.0f);
    EXPECT_FLOAT_EQ(s.pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(s.pivot.y, 0.5f);
    colours.push_back(AverageColour(s));
  }
  // Compares each pair once by starting j after i; the nine blocks give 36 pairs.
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (std::size_t j = i + 1; j < colours.size(); ++j)
      EXPECT_GT(ColourDistance(colours[i], colours[j]), 30) << ids[i] << " vs " << ids[j];
}

TEST(BattleArtTest, GelIsTranslucentAndOtherBlocksAreSolid) {
  auto alphaAtCentre = [](const Sprite& s) { return s.At(s.width / 2, s.height / 2) & 0xffu; };
  // The centre alpha must lie strictly between 100 and 255: see-through, yet still clearly
  // visible.
  EXPECT_LT(alphaAtCentre(BattleArt::Block(11)), 255u);
  EXPECT_GT(alphaAtCentre(BattleArt::Block(11)), 100u);
  // All 4096 pixels must be opaque, so these blocks may have no clear corners or gaps.
  for (int id = 3; id <= 10; ++id)
    EXPECT_EQ(OpaquePixels(BattleArt::Block(id)), 64 * 64) << id;
}

TEST(BattleArtTest, OnlyTheAimingWeaponsHaveANose) {
  const std::vector<int> ids = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
  EXPECT_EQ(BattleArt::WeaponBlockIds(), ids);
  const std::set<int> aiming = {1001, 1002, 1005};
  // Holds whole pixel buffers, so two weapons with identical bases would collapse into one entry
  // and fail the size check at the end.
  std::set<std::vector<std::uint32_t>> bases;
  for (int id : ids) {
    WeaponBlockArt w = BattleArt::WeaponBlock(id);
    EXPECT_EQ(w.base.width, 64);
    EXPECT_EQ(w.base.height, 64);
    EXPECT_EQ(w.nose.has_value(), aiming.count(id) == 1) << id;
    if (w.nose) {
      EXPECT_LT(w.nose->pivot.x, 0.5f) << "the nose turns about its back end";
    }
    bases.insert(w.base.rgba);
  }
  EXPECT_EQ(bases.size(), ids.size());
}

TEST(BattleArtTest, UnknownKindsThrow) {
  // The ids lie just outside a valid range or belong to the other family: 2 and 12 border the
  // blocks 3 to 11, 1001 is a weapon, and 5 is a block.
  EXPECT_THROW(BattleArt::Block(2), std::invalid_argument);
  EXPECT_THROW(BattleArt::Block(1001), std::invalid_argument);
  EXPECT_THROW(BattleArt::BlockDebris(12), std::invalid_argument);
  EXPECT_THROW(BattleArt::WeaponBlock(5), std::invalid_argument);
  EXPECT_THROW(BattleArt::UnitFrames(0, UnitPose::Walk), std::invalid_argument);
}

TEST(BattleArtTest, UnitFramesStandOnTheirFeetAndMove) {
  for (int id : BattleArt::UnitIds()) {
    for (UnitPose pose : {UnitPose::Idle, UnitPose::Walk, UnitPose::Attack}) {
      std::vector<Sprite> frames = BattleArt::UnitFrames(id, pose);
      ASSERT_GE(frames.size(), 2u) << id;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].name);
        // Pivot y 0 is the bottom edge, so frames of different heights keep the feet in one place.
        EXPECT_FLOAT_EQ(frames[i].pivot.y, 0.0f);
        EXPECT_GE(frames[i].height, 48);
        EXPECT_LE(frames[i].height, 128);
        // Compares all pairs rather than neighbours only, so a pose may not return to an earlier
        // picture within its frames.
        for (std::size_t j = i + 1; j < frames.size(); ++j)
          EXPECT_NE(frames[i].rgba, frames[j].rgba) << "frames " << i << " and " << j;
      }
    }
  }
}

TEST(BattleArtTest, TheGiantIsTheBiggestAndTheNinjaTheDarkest) {
  auto height = [](int id) { return BattleArt::UnitFrames(id, UnitPose::Idle)[0].height; };
  // AverageColour leaves the top byte zero, so c >> 16 is red alone and the sum runs from 0 to
  // 765.
  auto brightness = [](int id) {
    std::uint32_t c = AverageColour(BattleArt::UnitFrames(id, UnitPose::Idle)[0]);
    return static_cast<int>((c >> 16) + ((c >> 8) & 0xffu) + (c & 0xffu));
  };
  for (int id : {1, 2, 4, 5, 6, 9, 11}) {
    EXPECT_GT(height(3), height(id)) << id;
    // Unit 9 is itself the darkest one, so it is left out of the comparison with itself but still
    // has to be shorter than unit 3.
    if (id != 9) {
      EXPECT_LT(brightness(9), brightness(id)) << id;
    }
  }
}

TEST(BattleArtTest, EffectFramesChange) {
  for (EffectKind k : {EffectKind::HitSpark, EffectKind::Debris, EffectKind::Explosion,
                       EffectKind::HealSparkle, EffectKind::Soul, EffectKind::LockOn}) {
    std::vector<Sprite> frames = BattleArt::Effect(k);
    ASSERT_GE(frames.size(), 2u);
    // Only neighbouring frames must differ, so an effect may come back to an earlier picture.
    for (std::size_t i = 1; i < frames.size(); ++i)
      EXPECT_NE(frames[i - 1].rgba, frames[i].rgba) << frames[i].name;
  }
}

TEST(BattleArtTest, BlockDebrisTakesTheMaterialsColours) {
  std::vector<Sprite> wood = BattleArt::BlockDebris(4), iron = BattleArt::BlockDebris(8);
  ASSERT_GE(wood.size(), 2u);
  ASSERT_EQ(wood.size(), iron.size());
  EXPECT_NE(wood[1].rgba, wood[2].rgba);
  EXPECT_GT(ColourDistance(AverageColour(wood[1]), AverageColour(iron[1])), 20);
}

TEST(BattleArtTest, SceneryHasTheAskedSize) {
  Sprite sky = BattleArt::Background(300, 120);
  EXPECT_EQ(sky.width, 300);
  EXPECT_EQ(sky.height, 120);
  EXPECT_EQ(OpaquePixels(sky), 300 * 120);
  std::uint32_t top = sky.At(150, 0), bottom = sky.At(150, 119);
  // Shifts bind tighter than &, so this compares the blue byte with the red one.
  EXPECT_GT(top >> 8 & 0xffu, top >> 24) << "the sky is blue at the top";
  EXPECT_NE(top, bottom);
  Sprite ground = BattleArt::Ground(200, 40);
  EXPECT_EQ(ground.width, 200);
  EXPECT_EQ(ground.height, 40);
  // Pivot y 1 is the top edge, the opposite of the units' 0, so ground placed at a height extends
  // downwards from it.
  EXPECT_FLOAT_EQ(ground.pivot.y, 1.0f);
}

TEST(BattleArtTest, DrawingIsDeterministic) {
  std::vector<Sprite> first = EveryPicture(), second = EveryPicture();
  // Fatal on purpose: the loop indexes both lists by the length of the first.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i].rgba, second[i].rgba) << first[i].name;
}
