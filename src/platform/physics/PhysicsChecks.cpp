/*
 * Validates numbers before the physics stores them. Each check returns its argument unchanged, so
 * callers can wrap it inside an assignment or an argument list, and a throw comes before anything
 * is stored.
 */
#include "platform/physics/PhysicsChecks.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine::checks {

float RequireFinite(float value, const char* what) {
  if (!std::isfinite(value))
    throw std::invalid_argument(fmt::format("{} is not finite: {}", what, value));
  return value;
}

Vector2 RequireFinite(Vector2 value, const char* what) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y))
    throw std::invalid_argument(fmt::format("{} is not finite: ({}, {})", what, value.x, value.y));
  return value;
}

// The finite check comes first, so NaN and infinity are reported as not finite rather than as
// negative. Zero passes, including -0.0.
float RequireNonNegative(float value, const char* what) {
  if (!(RequireFinite(value, what) >= 0.0f))
    throw std::invalid_argument(fmt::format("{} must not be negative: {}", what, value));
  return value;
}

// Unlike RequireNonNegative, this rejects 0.
float RequirePositive(float value, const char* what) {
  if (!(RequireFinite(value, what) > 0.0f))
    throw std::invalid_argument(fmt::format("{} must be above 0: {}", what, value));
  return value;
}

}  // namespace engine::checks
