/*
 * Assembles the battle scene and connects its parts by plain pointers and references. The field
 * comes first, then the HUD built on its catapult and magazine, then the components that need
 * both, and last the judge, the dialogs and the prompts. Everything ends up in GameCtl's members,
 * through which the battle is prepared and run.
 */
#include "battle/scene/BattleScene.h"

#include "battle/field/CarrierFollow.h"
#include "battle/field/DragCamera.h"
#include "battle/field/Zoom.h"
#include "battle/result/BattleResultCtl.h"
#include "battle/result/BattleResultDialogCtl.h"
#include "battle/result/BattleResultDialogLayout.h"
#include "battle/scene/AimPreview.h"
#include "battle/scene/BattleFieldLayout.h"
#include "battle/scene/BattleHud.h"
#include "battle/scene/GameCtl.h"
#include "battle/stage/EnemyStageGenerator.h"
#include "battle/templates/BattleTemplates.h"
#include "gamedata/StageSettingSO.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "shell/AdvertLayout.h"
#include "shell/DialogLayout.h"
#include "shell/DialogWidget.h"
#include "shell/Fade.h"
#include "shell/FadeImage.h"
#include "shell/LocalizationCtl.h"
#include "shell/NetworkCheckCtl.h"
#include "shell/ReviewLayout.h"
#include "shell/SceneFlowLayout.h"
#include "shell/SceneTransitionManager.h"

void BattleScene::Build(engine::Scene& scene) {
  RegisterBattleTemplates(engine::Engine::Current().GetSystem<engine::Assets>());
  // First, so that it wakes (and resets the battle state) before every other battle object.
  auto& game = scene.CreateObject("GameCtl").AddComponent<GameCtl>();
  scene.CreateObject("LocalizationCtl").AddComponent<LocalizationCtl>();
  SceneTransitionManager& flow = BuildSceneFlow(scene);

  BattleFieldLayout field = BattleFieldLayout::Build(scene);
  BattleHud hud = BattleHud::Build(scene, *field.catapult, *field.magazine);
  // Needs both halves: the press state from the HUD and the dots from the field.
  scene.Get("BulletTracks").AddComponent<AimPreview>(*hud.tapShoot, field.trackDots);
  engine::GameObject& camera = scene.Get("Main Camera");
  // Zooming and dragging share the DragCamera's limits, which GameCtl sets once the field is
  // loaded.
  camera.GetComponent<Zoom>()->bounds = hud.dragCamera;
  hud.dragCamera->keepClearX = field.catapultRightX;
  hud.dragCamera->zoomAnchorY = BattleFieldLayout::FLOOR_Y;
  // Switched on by GameCtl when the battle guides the camera.
  auto& follow = camera.AddComponent<CarrierFollow>(*field.catapult, *hud.dragCamera);
  follow.SetEnabled(false);

  auto& generator = scene.CreateObject("EnemyStageGenerator").AddComponent<EnemyStageGenerator>();
  generator.parent = &field.fortress->transform();
  auto& judge = scene.CreateObject("BattleResultCtl").AddComponent<BattleResultCtl>();
  judge.txtBattleTime = hud.txtBattleTime;
  judge.admobInterstintial = &BuildAdvertisement(scene);

  BattleResultDialogCtl& result = BuildBattleResultDialog(scene, flow, StageSettingSO::Load());
  // Captures the manager by reference, so it must live as long as the button; both belong to this
  // scene.
  result.btnBackToHome->onClick.AddListener([&flow] { GameCtl::GoHome(flow); });

  // GameCtl::Start throws if one of the members it requires is still null, so a new required
  // member must be set here and added to RequireLayout.
  game.enemyStageGenerator = &generator;
  game.battleResultCtl = &judge;
  game.battleResultDialogCtl = &result;
  game.spawnPanelCtl = hud.spawnPanel;
  game.dragCamera = hud.dragCamera;
  game.crystalHPCtl = hud.crystalHP;
  game.openingPan = hud.openingPan;
  game.carrierFollow = &follow;
  game.appReview = &BuildReviewPrompt(scene);
  game.sceneTransitionManager = &flow;
  game.errorDialogWidget = &BuildErrorDialogOverCover(scene, flow);
  // Shares GameCtl's error dialog, which is why ShowError first checks whether it is already open.
  NetworkCheckCtl::AddTo(scene, *game.errorDialogWidget);
}
