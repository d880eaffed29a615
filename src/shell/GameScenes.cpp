/*
 * Pairs each scene's SCENE_NAME with its static Build function, so the manager can look up a
 * builder by name; a new scene needs its own line here.
 */
#include "shell/GameScenes.h"

#include "battle/scene/BattleScene.h"
#include "battle/stageselect/StageSelectScene.h"
#include "platform/core/SceneManager.h"
#include "shell/SandboxScene.h"
#include "shell/StartScene.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
  scenes.Register(SandboxScene::SCENE_NAME, &SandboxScene::Build);
  scenes.Register(StartScene::SCENE_NAME, &StartScene::Build);
  scenes.Register(StageSelectScene::SCENE_NAME, &StageSelectScene::Build);
  scenes.Register(BattleScene::SCENE_NAME, &BattleScene::Build);
}
