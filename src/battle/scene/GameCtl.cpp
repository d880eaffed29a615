/*
 * Runs a battle from loading to judgement. Awake clears the state left by the last battle, and
 * Start checks the wiring and opens the scene: PrepareLoading works under the transition's cover,
 * and EndTransition then sets the ready flag in StateObserver. From then on each fixed step asks
 * BattleResultCtl for a judgement. Failures of either phase end in ShowError, whose dialog leads
 * out of the battle. The asynchronous methods may resume after the scene has gone, so they check
 * the object's lifetime before touching it.
 */
#include "battle/scene/GameCtl.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/field/CarrierFollow.h"
#include "battle/field/CrystalHPCtl.h"
#include "battle/field/DragCamera.h"
#include "battle/field/FieldInitializer.h"
#include "battle/field/OpeningPan.h"
#include "battle/result/BattleResultCtl.h"
#include "battle/result/StageVictoryCtl.h"
#include "battle/scene/BattleOptions.h"
#include "battle/scene/OutcomeVictoryCtl.h"
#include "battle/scene/PreAssetLoader.h"
#include "battle/spawn/SpawnPanelCtl.h"
#include "battle/stage/EnemyStageGenerator.h"
#include "battle/unit/Destroyer.h"
#include "gamedata/MetaDto.h"
#include "gamedata/MetaUpdatator.h"
#include "platform/core/Camera.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "shell/DialogUtil.h"
#include "shell/DialogWidget.h"
#include "shell/Fade.h"
#include "shell/ReviewPrompt.h"
#include "shell/SceneTransitionManager.h"
#include "shell/SoundAction.h"
#include "shell/SoundBGM.h"
#include "storage/entity/LevelSheetEntity.h"
#include "storage/prefs/StagePrefs.h"
#include "storage/repo/LevelSheetRepo.h"
#include "storage/repo/StageLevelRepo.h"

// These are process-wide, so without the reset a second battle would start with the first one's
// flags and outcome.
void GameCtl::Init() {
  StateObserver::Reset();
  Destroyer::Reset();
  BattleOutcome::Last() = {};
}

void GameCtl::Awake() {
  Init();
}

void GameCtl::Start() {
  RequireLayout();
  if (SoundBGM* music = SoundBGM::Instance())
    music->Battle();
  // Nobody awaits this task, so OpenAsync has to deal with its own exceptions.
  OpenAsync().Forget();
}

// Covers the members used later without a null check. The opening pan, the carrier follow, the
// review prompt and the transition manager may be missing; they are tested or looked up where they
// are used.
void GameCtl::RequireLayout() const {
  if (!enemyStageGenerator || !battleResultCtl || !battleResultDialogCtl || !spawnPanelCtl ||
      !dragCamera || !errorDialogWidget || !crystalHPCtl)
    throw std::logic_error("GameCtl: the layout left a member unset");
}

engine::Task<void> GameCtl::OpenAsync() {
  // Taken before the first suspension. Once it has expired this object no longer exists, and
  // neither its members nor ShowError may be used.
  const std::weak_ptr<void> alive = gameObject().lifetime();
  try {
    if (!sceneTransitionManager)
      sceneTransitionManager =
          gameObject().scene().Get(SCENE_TRANSITION_MANAGER).GetComponent<SceneTransitionManager>();
    if (!sceneTransitionManager)
      throw std::logic_error("GameCtl: the scene has no SceneTransitionManager");
    co_await sceneTransitionManager->Open(PrepareLoading(), &GameCtl::EndTransition);
  } catch (const engine::OperationCanceledException&) {
    co_return;  // the scene is gone
  } catch (const std::exception& error) {
    if (!alive.expired())
      ShowError("準備", error);
  }
}

// Static, so the callback holds no pointer to this object. Until it runs, FixedUpdate judges
// nothing.
void GameCtl::EndTransition() {
  StateObserver::Instance().IsReady().SetValue(true);
}

void GameCtl::ApplyEnemyMetaData(const StagePrefsDto& stagePrefsDto) {
  ApplyEnemyMetaData(StageLevelRepo(stagePrefsDto).LoadRecord());
}

void GameCtl::ApplyEnemyMetaData(const LevelEntity& levels) {
  // A missing sheet throws, which ends the preparation and reaches the player through OpenAsync's
  // error dialog.
  std::optional<LevelSheetEntity> sheet = LevelSheetRepo().Load();
  if (!sheet)
    throw std::runtime_error("レベルシートがありません。");
  MetaUpdatator(levels, *sheet, *EnemyMeta::Instance().MetaDto()).Base();
}

engine::Task<void> GameCtl::PrepareLoading() {
  // A copy, because the global options may be changed or reset while this coroutine is suspended;
  // the whole battle must use one set.
  const BattleOptions options = BattleOptions::Current();
  auto allyTeamDto = std::make_shared<AllyTeamDto>();
  auto enemyTeamDto = std::make_shared<EnemyTeamDto>();
  const StagePrefsDto stage = options.stage ? *options.stage : StagePrefs::Load();
  if (options.enemyLevels)
    ApplyEnemyMetaData(*options.enemyLevels);
  else
    ApplyEnemyMetaData(stage);

  StateObserver& state = StateObserver::Instance();
  // The sound is passed as a function, so the instance is looked up when it is needed and not
  // fixed now.
  auto field = std::make_shared<FieldInitializer>(
      enemyTeamDto, FieldInitializer::TEMP_FIELD_SIZE, [] { return SoundAction::Instance(); },
      state.OnInspector().AsObservable());
  state.SetFieldInitializer(field);

  // Must be set before InitAsync is called below. An empty value is passed on as well, which
  // clears an earlier choice.
  spawnPanelCtl->production = options.production;
  std::vector<engine::Task<void>> loads;
  loads.push_back(field->ExecAsync());
  loads.push_back(InitGeneratorAsync(enemyTeamDto, stage, options.craft, field));
  loads.push_back(spawnPanelCtl->InitAsync(allyTeamDto));
  for (engine::Task<void>& warmUp : PreAssetLoader::GetTasks())
    loads.push_back(std::move(warmUp));
  // All loads have to finish first: generating needs the initialised generator, and the judge and
  // the bars need the field's crystal.
  co_await engine::WhenAll(std::move(loads));

  co_await enemyStageGenerator->GenerateAsync(state.OnInspector().AsObservable());
  // Follows the generation, as the judge receives the finished generator, just as the bars below
  // take its mini crystals.
  battleResultCtl->Init(*field->Crystal(), *enemyStageGenerator,
                        CreateVictoryCtl(stage, options.saveResult));
  MoveCameraBy(-FieldInitializer::CAMERA_OFFSET_X);
  dragCamera->MinX = field->LeftWallMinX();
  dragCamera->MaxX = field->RightWallMinX();
  crystalHPCtl->Init(*field->Crystal(), enemyStageGenerator->MiniCrystalList());
  // Last, when the camera's position and its drag limits are already in place.
  GuideCamera(options);
}

// Only the camera: the battle becomes ready when the cover lifts, pan or no pan.
void GameCtl::GuideCamera(const BattleOptions& options) {
  // An explicit option wins either way; unset, the camera is guided only with a window. A headless
  // run with guideCamera set to true is therefore guided too.
  const bool guide = options.guideCamera.value_or(!engine::Engine::Current().platform().headless());
  if (!guide)
    return;
  if (openingPan)
    openingPan->Play();
  if (carrierFollow)
    carrierFollow->SetEnabled(true);
}

// A given fortress replaces the stage's packaged one.
engine::Task<void> GameCtl::InitGeneratorAsync(std::shared_ptr<TeamDto> enemyTeamDto,
                                               StagePrefsDto stage,
                                               std::optional<CraftEntity> craft,
                                               std::shared_ptr<FieldInitializer> field) {
  // Calls the base class's InitAsync by name, since that one takes a fortress where
  // EnemyStageGenerator's takes a stage. The parameters are by value so that they live in the
  // coroutine's frame across its suspensions.
  if (craft)
    co_await enemyStageGenerator->StageGenerator::InitAsync(std::move(enemyTeamDto),
                                                            std::move(*craft), std::move(field));
  else
    co_await enemyStageGenerator->InitAsync(std::move(enemyTeamDto), stage, std::move(field));
}

std::shared_ptr<BaseVictoryCtl> GameCtl::CreateVictoryCtl(const StagePrefsDto& stage,
                                                          bool saveResult) {
  // With no inner handler the outcome is only reported, and nothing is saved.
  if (!saveResult)
    return std::make_shared<OutcomeVictoryCtl>(nullptr, *battleResultDialogCtl);
  // The lambda captures the pointer and not this object; a null prompt simply means no request.
  ReviewPrompt* review = appReview;
  auto saving = std::make_shared<StageVictoryCtl>(*battleResultDialogCtl, stage, [review] {
    if (review)
      review->Request();
  });
  return std::make_shared<OutcomeVictoryCtl>(std::move(saving), *battleResultDialogCtl);
}

void GameCtl::MoveCameraBy(float dx) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  engine::Transform& view = camera->gameObject().transform();
  engine::Vector3 position = view.position();
  position.x += dx;
  view.SetPosition(position);
}

void GameCtl::FixedUpdate() {
  if (!StateObserver::Instance().IsReady().Value())
    return;
  // Starts a judgement on each step without waiting for the previous one, so several can be
  // pending together.
  JudgeAsync().Forget();
}

// A judgement may still be waiting for the victory's save when the player leaves the scene.
engine::Task<void> GameCtl::JudgeAsync() {
  const std::weak_ptr<void> alive = gameObject().lifetime();
  try {
    co_await battleResultCtl->JudgeAsync();
  } catch (const engine::OperationCanceledException&) {
    co_return;
  } catch (const std::exception& error) {
    if (!alive.expired())
      ShowError("判定", error);
  }
}

// One message at a time: a dialog already open (the offline one, or this one from an earlier
// tick) stays as it is.
void GameCtl::ShowError(const char* where, const std::exception& error) {
  // Logged before the dialog check, so that repeated failures still show up in the log.
  engine::log::Error("{}に失敗しました: {}", where, error.what());
  if (errorDialogWidget->IsOpen())
    return;
  if (sceneTransitionManager && sceneTransitionManager->fade)
    sceneTransitionManager->fade->ActivateAnim(false);
  // Copied to a local so that the dialog's action doesn't reach through this object. Without a
  // manager the action does nothing.
  SceneTransitionManager* flow = sceneTransitionManager;
  DialogUtil::OpenError(*errorDialogWidget, [flow]() -> engine::Task<void> {
    if (flow)
      GoHome(*flow);
    co_return;
  });
}

// Falls back to the stage selection where no home scene is registered. Used both by the result
// dialog's button and by the error dialog.
void GameCtl::GoHome(SceneTransitionManager& flow) {
  if (engine::Engine::Current().scenes().IsRegistered(SceneTransitionManager::SCENE_HOME))
    flow.GoHome();
  else
    flow.GoStageSelect();
}
