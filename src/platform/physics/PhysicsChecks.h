// Checks of values handed to the physics; each throws std::invalid_argument naming the value.
#pragma once

#include "platform/core/Math.h"

namespace engine::checks {

float RequireFinite(float value, const char* what);
Vector2 RequireFinite(Vector2 value, const char* what);
float RequireNonNegative(float value, const char* what);
float RequirePositive(float value, const char* what);

}  // namespace engine::checks
