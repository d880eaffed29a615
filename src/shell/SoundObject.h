// Builds the sound object: SoundSingleton, the music, UI and action players with their clips,
// and their mixer groups (music to "BGMVolume", everything else to "SEVolume").
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

struct SoundObject {
  static constexpr std::string_view NAME = "Sound";

  // The app builds the first one into the persistent scene, where it lives for the whole run;
  // a copy built later into any scene removes itself at once. Needs the AudioSystem installed.
  static engine::GameObject& Build(engine::Scene& scene);
};
