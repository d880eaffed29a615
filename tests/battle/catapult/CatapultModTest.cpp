/*
 * Checks the arithmetic behind aiming and firing, without an engine or a scene. An aim direction
 * becomes a clamped angle, the angle becomes one or more unit vectors, and speed and gravity turn
 * those into the dots of the preview track. The remaining tests cover the hold that decides
 * between walking and flying and the heights a catapult may take.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/catapult/BulletTrack.h"
#include "battle/catapult/CatapultMod.h"
#include "battle/catapult/HeightRange.h"
#include "battle/catapult/HoldGauge.h"
#include "gamedata/units/UnitMetas.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Angles run from 0 to 360 before they are clamped to 90 to 270. The full circle matters for the
// lower right: (1, -1) is 315 and clamps to 270, whereas measured as -45 it would clamp to 90 and
// point up.
TEST(CatapultAim, TheAngleIsMeasuredAroundTheFullCircleAndNeverPointsRight) {
  struct Case {
    Vector2 direction;
    float angle;
  };
  const Case cases[] = {
      {{-1, 1}, 135},   // up and to the left
      {{-1, 0}, 180},   // level to the left
      {{-1, -1}, 225},  // down and to the left
      {{0, 1}, 90},     // straight up
      {{0, -1}, 270},   // straight down
      {{1, 1}, 90},     // upper right clamps to straight up
      {{1, -1}, 270},   // lower right clamps to straight down
      {{1, 0}, 90},     // level right is 0, clamped to straight up
      {{0, 0}, 90},     // no direction is 0, clamped
      {{-3, 4}, 126.8699f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CatapultMod::CalcAngle(c.direction), c.angle, 1e-3f)
        << c.direction.x << ", " << c.direction.y;
}

TEST(CatapultLaunch, EveryKindLeavesTheNoseAtTwentyAndTheGoblinThrowsThreeSpread) {
  BarbarianMeta barbarian;
  EXPECT_EQ(CatapultMod::LaunchSpeed(barbarian.CatapultMeta()), 20.0f);

  // Turning (1, 0) by 135 degrees gives (-0.7071, 0.7071), up and to the left.
  Vector3 unit = CatapultMod::UnitVector({1, 0}, 135);
  EXPECT_NEAR(unit.x, -std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(unit.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(unit.z, 0.0f);

  std::vector<Vector3> single =
      CatapultMod::LaunchDirections(barbarian.CatapultMeta().type(), unit);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0], unit);

  GoblinMeta goblin;
  Vector3 left{-1, 0, 0};
  std::vector<Vector3> three = CatapultMod::LaunchDirections(goblin.CatapultMeta().type(), left);
  ASSERT_EQ(three.size(), 3u);
  // Straight left is 180 degrees, and the other two throws lie 15 degrees to either side.
  const float expected[] = {165, 180, 195};
  for (int i = 0; i < 3; ++i) {
    float rad = expected[i] * engine::mathf::kDeg2Rad;
    EXPECT_NEAR(three[i].x, std::cos(rad), 1e-6f) << i;
    EXPECT_NEAR(three[i].y, std::sin(rad), 1e-6f) << i;
    EXPECT_EQ(three[i].z, 0.0f);
  }
}

TEST(CatapultPreview, DotsFollowTheTrackAndTheLastSitsAtTheFlyingRelease) {
  // Dots come every 0.1 s, but the last one is replaced by the release time: of five dots the
  // fifth sits at 0.25, not 0.5. A single dot is therefore just the release, and zero dots give an
  // empty list.
  EXPECT_EQ(CatapultMod::TrackDotTimes(5, 0.25f),
            (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.25f}))
      << "the last dot can be earlier than the ones before it";
  EXPECT_EQ(CatapultMod::TrackDotTimes(1, 0.25f), (std::vector<float>{0.25f}));
  EXPECT_TRUE(CatapultMod::TrackDotTimes(0, 0.25f).empty());

  BarbarianMeta meta;
  const float g = -9.81f;
  Vector3 nose{4, 1, 2};
  std::vector<Vector3> dots = CatapultMod::TrackDotPositions(meta, nose, {-1, 1}, 3, g);
  ASSERT_EQ(dots.size(), 3u);
  const float times[] = {0.1f, 0.2f, meta.BulletMeta().LifeTimeForFly()};
  const float v = 20.0f, c = -std::sqrt(0.5f), s = std::sqrt(0.5f);
  // For the first dot, t is 0.1: x is 4 - 20 * 0.1 * 0.7071 = 2.586 and y is 1 + 1.414 - 0.049 =
  // 2.365. Gravity is passed in as a negative number, so its term is added.
  for (int k = 0; k < 3; ++k) {
    float t = times[k];
    EXPECT_NEAR(dots[k].x, nose.x + v * t * c, 1e-4f) << k;
    EXPECT_NEAR(dots[k].y, nose.y + v * s * t + 0.5f * g * t * t, 1e-4f) << k;
    EXPECT_EQ(dots[k].z, nose.z);
  }

  // Aimed straight down the vertical speed is negative and the dots fall.
  std::vector<Vector3> down = CatapultMod::TrackDotPositions(meta, nose, {0, -1}, 2, g);
  EXPECT_NEAR(down[0].x, nose.x, 1e-4f);
  EXPECT_NEAR(down[0].y, nose.y - 2.0f + 0.5f * g * 0.01f, 1e-4f);
}

TEST(BulletTrack, FollowsTheKinematicFormulas) {
  // Worked through: 3 + 10 * 0.5 * cos 180 is -2, and 1 + 4 * 0.5 - 5 * 0.25 is 1.75. The 4 is
  // already the vertical speed, so it is not multiplied by the sine of the angle again.
  EXPECT_NEAR(BulletTrack::GetBulletTrackX(10, 180, 0.5f, 3), -2.0f, 1e-5f);
  EXPECT_NEAR(BulletTrack::GetBulletTrackY(4, 135, 0.5f, 1, -10), 1.75f, 1e-5f);
  EXPECT_NEAR(BulletTrack::GetInitVeclocityY(20, 270), -20.0f, 1e-4f);
  EXPECT_EQ(BulletTrack::GetInitVeclocityX(20), 20.0f);
}

TEST(HoldGauge, ReleasingAtSevenTenthsOrLaterFliesAndAnEarlierReleaseWalks) {
  struct Case {
    float hold;
    bool isGround;
  };
  for (Case c : {Case{0.0f, true}, Case{0.69f, true}, Case{0.7f, false}, Case{1.5f, false}})
    EXPECT_EQ(HoldGauge::IsGroundLaunch(c.hold), c.isGround) << c.hold;

  HoldGauge gauge;
  gauge.Start();
  gauge.Tick(0.2f);
  gauge.Tick(0.1f);
  // The ticks add up to 0.3 s here, yet the gauge shows only after the next one. That fits
  // visibility being judged on the time before a tick is added: 0.2 for this tick, 0.3 for the
  // next.
  EXPECT_FALSE(gauge.IsVisible()) << "hidden while the hold is at most 0.2 s";
  gauge.Tick(0.1f);
  EXPECT_TRUE(gauge.IsVisible());
  EXPECT_NEAR(gauge.Fill(), 0.4f / 0.7f, 1e-5f);
  EXPECT_TRUE(gauge.IsGround());
  // Brings the hold to 0.7 s, and the threshold itself already counts as flying.
  gauge.Tick(0.3f);
  EXPECT_TRUE(gauge.IsFly());
  EXPECT_FALSE(gauge.IsGround());

  gauge.Reset();
  EXPECT_FALSE(gauge.IsHolding());
  EXPECT_FALSE(gauge.IsVisible());
  EXPECT_EQ(gauge.Fill(), 0.0f);
  gauge.Tick(1.0f);
  EXPECT_EQ(gauge.CurrentTime(), 0.0f) << "no time passes without a press";
}

TEST(HeightRange, KeepsTheCatapultBetweenTheWalls) {
  // The third argument is half the catapult's height, taken off at both ends: -2 + 0.5 is -1.5 and
  // 6 - 0.5 is 5.5.
  HeightRange range = HeightRange::BetweenWalls(-2, 6, 0.5f);
  EXPECT_EQ(range.WORLD_MIN_Y, -1.5f);
  EXPECT_EQ(range.WORLD_MAX_Y, 5.5f);
  EXPECT_EQ(range.Clamp(-9), -1.5f);
  EXPECT_EQ(range.Clamp(2), 2.0f);
  EXPECT_EQ(range.Clamp(9), 5.5f);

  // Here the limits cross, 0 + 2 = 2 below and 1 - 2 = -1 above, so their midpoint 0.5 is used for
  // both.
  HeightRange tooTall = HeightRange::BetweenWalls(0, 1, 2);
  EXPECT_EQ(tooTall.Clamp(-5), 0.5f) << "a catapult taller than the gap stays in its middle";
  EXPECT_EQ(tooTall.Clamp(5), 0.5f);

  // The 5 is half the height of the view: 1080 pixels span 10 units, so 540 pixels are 5.
  EXPECT_EQ(HeightRange::PixelsToWorld(540, 5, 1080), 5.0f);
}

}  // namespace
