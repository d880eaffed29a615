// Registers the builders of every scene the game can open.
#pragma once

namespace engine {
class SceneManager;
}

void RegisterGameScenes(engine::SceneManager& scenes);
