#include "shell/GameScenes.h"

#include "battle/stageselect/StageSelectScene.h"
#include "platform/core/SceneManager.h"
#include "shell/SandboxScene.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
  scenes.Register(SandboxScene::SCENE_NAME, &SandboxScene::Build);
  scenes.Register(StageSelectScene::SCENE_NAME, &StageSelectScene::Build);
}
