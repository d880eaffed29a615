// Templates of the unit kinds and their helpers: every unit (by its PrefabPath), the soul, the
// ninja's throwing star and the cannon's ball.
#pragma once

namespace engine {
class Assets;
}

void RegisterUnitTemplates(engine::Assets& assets);
