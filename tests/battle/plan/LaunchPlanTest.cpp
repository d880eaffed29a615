/*
 * Checks launch plans from both sources: JSON text read by LaunchPlan and the plan DefaultPlan
 * makes from the units brought. The parser tests cover order, defaults and the wording of
 * refusals. The DefaultPlan tests check the schedule first, and then recompute each flight from
 * its aim, speed and gravity to see where it ends. HoldGauge decides from a step's hold whether it
 * is a ground or an air launch, and the two kinds are held to different limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/catapult/CatapultMod.h"
#include "battle/catapult/HoldGauge.h"
#include "battle/plan/DefaultPlan.h"
#include "battle/plan/LaunchPlan.h"
#include "gamedata/units/UnitMetas.h"

namespace {

// Stands in for the game's unit list with two ids, so that a number such as 42 is unknown to the
// parser.
bool KnownUnit(int id) {
  return id == AbsUnitMeta::ID_BARBARIAN || id == AbsUnitMeta::ID_GIANT;
}

LaunchPlan Parse(const std::string& text) {
  return LaunchPlan::Parse(text, "p.json", &KnownUnit);
}

// The input times 4, 1.5, 4 come out as 1.5, 4, 4. The giant is written before the barbarian at t
// = 4 and has to stay ahead of it, so the sort must be stable.
TEST(LaunchPlanTest, StepsAreReadInTimeOrderAndAMissingHoldIsATap) {
  LaunchPlan plan = Parse(R"([
    {"t": 4, "unit": 3, "x": -8.5, "y": 2, "hold": 0.8},
    {"t": 1.5, "unit": 1, "x": -3, "y": 1},
    {"t": 4, "unit": 1, "x": -2, "y": 0, "hold": 0}
  ])");

  ASSERT_EQ(plan.Steps().size(), 3u);
  EXPECT_DOUBLE_EQ(plan.Steps()[0].t, 1.5);
  EXPECT_EQ(plan.Steps()[0].unitId, AbsUnitMeta::ID_BARBARIAN);
  EXPECT_DOUBLE_EQ(plan.Steps()[0].hold, 0.0);
  EXPECT_EQ(plan.Steps()[1].unitId, AbsUnitMeta::ID_GIANT) << "equal times keep their order";
  EXPECT_FLOAT_EQ(plan.Steps()[1].point.x, -8.5f);
  EXPECT_DOUBLE_EQ(plan.Steps()[1].hold, 0.8);
  EXPECT_TRUE(Parse("[]").Empty());
}

TEST(LaunchPlanTest, ABadPlanIsRefusedWithOneLineNamingTheFileAndTheStep) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Each reason is a fragment of the message, and steps are counted from 1. A unit of 1.5 must be
  // refused, not cut down to the known id 1. A misspelt "hold" must be refused too: the field is
  // optional, so ignoring the typo would turn the launch into a tap.
  const Case cases[] = {
      {R"([{"t": 1, "unit": 1, "x": 0)", "p.json: malformed JSON"},
      {R"({"t": 1})", "p.json: is not a list of launches"},
      {R"([5])", "step 1 is not an object"},
      {R"([{"t": 1, "unit": 1, "x": 0, "y": 0}, {"unit": 1, "x": 0, "y": 0}])",
       "step 2 has no \"t\""},
      {R"([{"t": 1, "unit": 42, "x": 0, "y": 0}])", "step 1 unknown unit id 42"},
      {R"([{"t": 1, "unit": 1.5, "x": 0, "y": 0}])", "\"unit\" is not a whole number"},
      {R"([{"t": -1, "unit": 1, "x": 0, "y": 0}])", "\"t\" is negative"},
      {R"([{"t": 1, "unit": 1, "x": 0, "y": 0, "hold": -0.1}])", "\"hold\" is negative"},
      {R"([{"t": 1, "unit": 1, "x": "left", "y": 0}])", "\"x\" is not a number"},
      {R"([{"t": 1, "unit": 1, "x": 0, "y": 0, "hlod": 1}])", "unknown field \"hlod\""},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const PlanError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      // A search from the end limited to position 0 matches only at the start, so this checks the
      // prefix.
      EXPECT_EQ(message.rfind("plan p.json: ", 0), 0u) << message;
    }
  }
}

TEST(LaunchPlanTest, AMissingFileIsNamed) {
  try {
    LaunchPlan::Load("/nonexistent/plan.json", &KnownUnit);
    FAIL() << "a missing file was read";
  } catch (const PlanError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/plan.json"), std::string::npos);
  }
}

TEST(DefaultPlanTest, LaunchesEveryUnitBroughtKindsInTurnAimedLeftWithinTheBattle) {
  const std::vector<UnitProductionDto> production = {
      {std::make_shared<BarbarianMeta>(), 40},
      {std::make_shared<GiantMeta>(), 0},
      {std::make_shared<CannonMeta>(), 15},
  };
  const LaunchPlan plan = DefaultPlan(production, {.nose = {6.5f, -1.0f}, .gravityY = -9.81f});

  // 40 + 0 + 15 units make 55 steps. The giant with a count of 0 gets no turn, which is why the
  // cannon comes second.
  ASSERT_EQ(plan.Steps().size(), 55u);
  EXPECT_EQ(plan.Steps()[0].unitId, AbsUnitMeta::ID_BARBARIAN);
  EXPECT_EQ(plan.Steps()[1].unitId, AbsUnitMeta::ID_CANNON);
  int cannons = 0;
  int flyers = 0;
  // Starts below zero so that a first launch at t = 0 passes the strict comparison.
  double last = -1.0;
  for (const LaunchStep& step : plan.Steps()) {
    cannons += step.unitId == AbsUnitMeta::ID_CANNON;
    flyers += !HoldGauge::IsGroundLaunch(static_cast<float>(step.hold));
    EXPECT_GT(step.t, last);
    last = step.t;
    EXPECT_LT(step.point.x, 6.5f) << "aimed into the fortress on the left";
  }
  EXPECT_EQ(cannons, 15);
  // Both bounds together demand a mix of ground and air launches.
  EXPECT_GT(flyers, 0);
  EXPECT_LT(flyers, 55);
  EXPECT_LT(last, 170.0) << "every unit leaves well before the clock runs out";
  EXPECT_TRUE(DefaultPlan({}, {}).Empty());
}

// Where a launch goes: its highest point, and where it first comes down to the floor (for a
// ground launch) or lets its flyer go (for an air launch).
struct Flight {
  float apexY;
  engine::Vector2 end;
};

// Computes the path without drag. The apex lies v.y * v.y / (2g) above the nose, or at the nose if
// the shot does not rise. An air launch ends where it is at `release` seconds.
Flight Fly(const LaunchStep& step, const DefaultPlanField& field, float speed, float release) {
  const engine::Vector2 aim = (step.point - field.nose).Normalized();
  const engine::Vector2 v = aim * speed;
  const float g = -field.gravityY;
  const float apexY = field.nose.y + (v.y > 0.0f ? v.y * v.y / (2.0f * g) : 0.0f);
  auto at = [&](float t) {
    return engine::Vector2{field.nose.x + v.x * t, field.nose.y + v.y * t - 0.5f * g * t * t};
  };
  if (!HoldGauge::IsGroundLaunch(static_cast<float>(step.hold)))
    return {apexY, at(release)};
  // The carrier's centre is 0.35 above the floor when it touches down.
  const float drop = field.nose.y - (field.floorY + 0.35f);
  // The positive root of g * t * t / 2 - v.y * t - drop = 0. A level shot with a drop of 1 and g =
  // 9.81 lands after about 0.45 s.
  const float t = (v.y + std::sqrt(v.y * v.y + 2.0f * g * drop)) / g;
  return {apexY, at(t)};
}

TEST(DefaultPlanTest, EveryLaunchGoesIntoTheFortressUnderTheCeiling) {
  const std::vector<UnitProductionDto> production = {
      {std::make_shared<BarbarianMeta>(), 30},
      {std::make_shared<GiantMeta>(), 10},
      {std::make_shared<BomberMeta>(), 10},
  };
  const DefaultPlanField field{.nose = {6.34f, -1.59f}, .gravityY = -9.81f};
  const LaunchPlan plan = DefaultPlan(production, field);
  // The barbarian's launch speed and air time are used for the steps of all three kinds.
  const float speed = CatapultMod::LaunchSpeed(BarbarianMeta().CatapultMeta());
  const float release = BarbarianMeta().BulletMeta().LifeTimeForFly();
  int flyers = 0;
  for (const LaunchStep& step : plan.Steps()) {
    const Flight flight = Fly(step, field, speed, release);
    SCOPED_TRACE(testing::Message() << "step at t = " << step.t << ", hold " << step.hold);
    // The same 0.35 as in Fly(): the centre has to stay that far below the ceiling.
    EXPECT_LT(flight.apexY, field.ceilingY - 0.35f) << "the carrier would strike the ceiling";
    if (HoldGauge::IsGroundLaunch(static_cast<float>(step.hold))) {
      EXPECT_LT(flight.end.x, -1.0f) << "a ground launch must come down at the fortress or past it";
    } else {
      ++flyers;
      EXPECT_GT(flight.end.y, field.floorY) << "a flyer rides above the floor";
      EXPECT_LT(flight.end.y, field.floorY + 4.0f) << "a flyer rides at a fortress's height";
    }
  }
  // Without a single flyer the height checks above would pass unrun.
  EXPECT_GT(flyers, 0);
}

}  // namespace
