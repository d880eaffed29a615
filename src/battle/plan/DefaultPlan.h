// The plan a battle plays when none is given: every unit brought, kinds taken in turn, launched
// at a steady pace over the first minutes and aimed across the enemy fortress.
#pragma once

#include <vector>

#include "battle/plan/LaunchPlan.h"
#include "battle/spawn/UnitProductionDto.h"
#include "platform/core/Math.h"

struct DefaultPlanField {
  // Where the carriers leave the catapult.
  engine::Vector2 nose;
  // The physics gravity's y (negative).
  float gravityY = -9.81f;
};

LaunchPlan DefaultPlan(const std::vector<UnitProductionDto>& production,
                       const DefaultPlanField& field);
