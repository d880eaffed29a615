// Every template and picture a battle loads by address: units, carriers, the catapult, crystals,
// blocks, weapon blocks, projectiles, effects and icons. Registers nothing twice.
#pragma once

namespace engine {
class Assets;
}

void RegisterBattleTemplates(engine::Assets& assets);
