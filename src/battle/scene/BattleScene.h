// Builds the stage battle scene: the field, the catapult, the HUD, the result and error dialogs,
// the review prompt and the advert, wired to the scene's GameCtl.
//
//   GameCtl, LocalizationCtl, SceneTransitionManager, FadeCanvas
//   Main Camera, Backgrounds/..., ctp, BulletTracks, Fortress      (BattleFieldLayout.h)
//   BattleCanvas/..., CtpSliderCanvas/...                           (BattleHud.h)
//   EnemyStageGenerator, BattleResultCtl
//   BattleResultDialog, ErrorDialog, ReviewPrompt, Advertisement
#pragma once

namespace engine {
class Scene;
}

struct BattleScene {
  static constexpr const char* SCENE_NAME = "Battle";

  static void Build(engine::Scene& scene);
};
