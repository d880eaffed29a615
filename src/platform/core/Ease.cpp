/*
 * Maps progress from 0 to 1 onto an easing curve. Evaluate settles the end points and Interior
 * picks the curve for values between them. Most out and in-out curves are derived from an in-curve
 * by Out and InOut. Back and elastic curves leave the 0 to 1 range on the way, so callers must not
 * rely on a bounded result.
 */
#include "platform/core/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPhase = 2.0f * mathf::kPi / 3.0f;
constexpr float kElasticInOutPhase = 2.0f * mathf::kPi / 4.5f;

// Four parabolas of equal steepness, with low points at 0, 0.75, 0.9375 and 0.984375, that meet at
// height 1. For t = 0.5 the second applies: t becomes -1/22, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d)
    return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Mirror of an in-curve: the out-curve.
template <class In>
float Out(In in, float t) {
  return 1.0f - in(1.0f - t);
}

// First half the in-curve, second half the out-curve, each squeezed into half the time.
template <class In>
float InOut(In in, float t) {
  // With InQuad, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. Both halves
  // reach 0.5 in the middle when the in-curve ends at 1.
  return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float InSine(float t) {
  return 1.0f - std::cos(t * mathf::kPi / 2.0f);
}
float InQuad(float t) {
  return t * t;
}
float InCubic(float t) {
  return t * t * t;
}
// Negative while t is below overshoot / (overshoot + 1), which is the pull backwards, and exactly
// 1 at t = 1. With 1.70158, t = 0.5 gives about -0.088.
float InBackBy(float overshoot, float t) {
  return t * t * ((overshoot + 1.0f) * t - overshoot);
}
float InBack(float t) {
  return InBackBy(kBackOvershoot, t);
}
float InBackForInOut(float t) {
  return InBackBy(kBackInOutOvershoot, t);
}
float InElastic(float t) {
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPhase);
}
float InBounce(float t) {
  return 1.0f - OutBounce(1.0f - t);
}

// Written out rather than built with InOut because its wave has its own period. At t = 0.5 the
// sine is -1 and both branches give 0.5, so the curve has no jump.
float InOutElastic(float t) {
  float wave = std::sin((20.0f * t - 11.125f) * kElasticInOutPhase);
  if (t < 0.5f)
    return -std::pow(2.0f, 20.0f * t - 10.0f) * wave / 2.0f;
  return std::pow(2.0f, -20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

float Interior(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return InSine(t);
    case Ease::OutSine:
      return Out(InSine, t);
    case Ease::InOutSine:
      return InOut(InSine, t);
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return Out(InQuad, t);
    case Ease::InOutQuad:
      return InOut(InQuad, t);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return Out(InCubic, t);
    case Ease::InOutCubic:
      return InOut(InCubic, t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return Out(InBack, t);
    case Ease::InOutBack:
      return InOut(InBackForInOut, t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return Out(InElastic, t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
  }
  // Reached only by a value that matches no case, which is treated as linear.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Pinning the ends matters because some formulas miss them slightly: InElastic at 0 would give
  // about -0.0005.
  if (!(t > 0.0f))
    return 0.0f;  // also NaN
  if (t >= 1.0f)
    return 1.0f;
  return Interior(ease, t);
}

}  // namespace engine
