// The scene flow every scene with a cover builds alike: the transition manager over its cover,
// and an error dialog above that cover (a failed preparation leaves the screen covered).
#pragma once

namespace engine {
class Scene;
}
class DialogWidget;
class SceneTransitionManager;

// The object "SceneTransitionManager" with the scene's cover as its fade.
SceneTransitionManager& BuildSceneFlow(engine::Scene& scene);
// "ErrorDialog", drawn above the flow's cover.
DialogWidget& BuildErrorDialogOverCover(engine::Scene& scene, const SceneTransitionManager& flow);
