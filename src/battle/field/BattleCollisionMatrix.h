// Which physics layers of a battle field touch which: one side's units, blockers and carriers
// pass through each other, while the floor, the walls and everything of the other side is felt.
#pragma once

#include <cstdint>

class TeamDto;

namespace BattleCollisionMatrix {

// Whether colliders on `layerA` and `layerB` touch on a battle field.
bool Collides(int layerA, int layerB);
// The layers a unit of `side` can stand on: the floor, the walls and the other side's solid
// pieces and units.
std::int32_t GroundMask(const TeamDto& side);
// Writes the battle's matrix over every battle layer of the running physics world.
void Apply();

}  // namespace BattleCollisionMatrix
