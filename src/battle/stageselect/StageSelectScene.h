// Builds the stage select scene: the decorative field, the title, the carousel of stage cards,
// the OK and back buttons, the scene cover and the error dialog.
//
//   StageSelectCanvas/TxtTitle, BtnBack, Carousel/Content/ItemStage..., BtnOk
//   StageListCtl, SSGameCtl, SceneTransitionManager, ErrorDialog, FadeCanvas
#pragma once

struct StageSettingSO;

namespace engine {
class Scene;
}

struct StageSelectScene {
  static constexpr const char* SCENE_NAME = "StageSelect";

  // With the packaged stage list.
  static void Build(engine::Scene& scene);
  static void BuildWith(engine::Scene& scene, const StageSettingSO& stageSetting);
};
