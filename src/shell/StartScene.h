// The entry scene "Start": a plain background, the message dialog, and StartGameCtl, which signs
// the player in and loads the player's data before the game moves on.
//
//   Main Camera
//   LocalizationCtl
//   StartCanvas/Background/Ground
//   DialogWidget (the dialog layout)
//   StartGameCtl
#pragma once

namespace engine {
class Scene;
}

class StartScene {
 public:
  static constexpr const char* SCENE_NAME = "Start";

  StartScene() = delete;

  static void Build(engine::Scene& scene);
};
