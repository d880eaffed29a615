/*
 * Checks the easing curves through Evaluate alone: end values and clamping for the listed curves,
 * fixed points for each formula, and how far some curves swing outside the range 0 to 1. PeakOf
 * and LowOf sample a curve at 1001 evenly spaced points to find its extremes. The tests share
 * nothing but the constant list of curves, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Ease.h"

using namespace engine;

namespace {

// The list is kept by hand: an Ease value left out of it is skipped by the end point test without
// a failure.
const std::vector<Ease> kAllEases = {
    Ease::Linear,       Ease::InSine,    Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,      Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
    Ease::InBack,       Ease::OutBack,   Ease::InOutBack, Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce};

// The search starts from 0, so a curve lying wholly below zero would report 0, not its true peak.
float PeakOf(Ease ease) {
  float peak = 0.0f;
  for (int i = 0; i <= 1000; ++i)
    peak = std::max(peak, Evaluate(ease, i / 1000.0f));
  return peak;
}

float LowOf(Ease ease) {
  float low = 0.0f;
  for (int i = 0; i <= 1000; ++i)
    low = std::min(low, Evaluate(ease, i / 1000.0f));
  return low;
}

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOneAndClampsOutside) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    // These comparisons are exact, so a curve built on sine or powers may not end at something
    // like 0.9999999.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // In and Out forms mirror each other: Out(t) is 1 - In(1 - t), so InBack's -0.0876975 at 0.5
  // becomes 1.0876975 for OutBack.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutElastic, 0.1f, 1.25f},    {Ease::InElastic, 0.9f, -0.25f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "t=" << c.t;
  }
}

TEST(Ease, OvershootingEasesGoPastTheirEnds) {
  EXPECT_GT(PeakOf(Ease::OutBack), 1.09f);
  EXPECT_GT(PeakOf(Ease::OutElastic), 1.2f);
  EXPECT_LT(LowOf(Ease::InBack), -0.09f);
  EXPECT_LE(PeakOf(Ease::OutQuad), 1.0f);
  EXPECT_LE(PeakOf(Ease::OutBounce), 1.0f);
}
