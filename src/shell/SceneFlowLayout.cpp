/*
 * Wires a scene's transition manager to its cover and builds an error dialog that stays visible
 * over that cover. BuildSceneFlow comes first, because the dialog reads its sorting order from the
 * flow's fade.
 */
#include "shell/SceneFlowLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "shell/DialogLayout.h"
#include "shell/DialogWidget.h"
#include "shell/Fade.h"
#include "shell/FadeImage.h"
#include "shell/SceneTransitionManager.h"

SceneTransitionManager& BuildSceneFlow(engine::Scene& scene) {
  Fade& cover = BuildSceneCover(scene);
  auto& flow = scene.CreateObject("SceneTransitionManager").AddComponent<SceneTransitionManager>();
  flow.fade = &cover;
  return flow;
}

DialogWidget& BuildErrorDialogOverCover(engine::Scene& scene, const SceneTransitionManager& flow) {
  DialogWidget& dialog = BuildDialogWidget(scene, "ErrorDialog");
  // Derived from the cover, so the dialog stays one above it if the cover's order changes. Needs a
  // fade whose object has a Canvas.
  int coverOrder = flow.fade->GetComponent<engine::Canvas>()->sortingOrder();
  dialog.GetComponent<engine::Canvas>()->SetSortingOrder(coverOrder + 1);
  return dialog;
}
