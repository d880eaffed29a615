// Reach boxes on one side of a collider.
#pragma once

#include "platform/core/Math.h"

namespace PhysicsMod {

struct HalfColliderParamDto {
  float Range = 0.0f;
  engine::Vector2 Size;
  engine::Vector2 Offset;
  float DirectionX = 0.0f;
};

struct HalfColliderDto {
  engine::Vector2 Size;
  engine::Vector2 Offset;
};

// A box `Range` wide that starts at the given offset and extends toward DirectionX.
constexpr HalfColliderDto GetHalfCollider(const HalfColliderParamDto& p) {
  return {{p.Range, p.Size.y}, {p.Offset.x + p.Range * p.DirectionX * 0.5f, p.Offset.y}};
}

}  // namespace PhysicsMod
