// The plan a battle plays when none is given: every unit brought, kinds taken in turn, launched
// at a steady pace over the first minutes. Walkers are dropped before the fortress or sent into
// its face, flyers ride in at a few heights, and now and then a carrier takes the highest arc
// under the ceiling, over the lower walls; no flight rises into the ceiling.
#pragma once

#include <vector>

#include "battle/plan/LaunchPlan.h"
#include "battle/scene/BattleFieldLayout.h"
#include "battle/spawn/UnitProductionDto.h"
#include "platform/core/Math.h"

struct DefaultPlanField {
  // Where the carriers leave the catapult.
  engine::Vector2 nose;
  // The physics gravity's y (negative).
  float gravityY = -9.81f;
  float floorY = BattleFieldLayout::FLOOR_Y;
  float ceilingY = BattleFieldLayout::CEILING_Y;
};

LaunchPlan DefaultPlan(const std::vector<UnitProductionDto>& production,
                       const DefaultPlanField& field);
