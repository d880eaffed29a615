// The stage battle's controller: resets the battle state when the scene is made, prepares the
// whole battle behind the opening cover and, once the battle is ready, runs the result judge on
// every physics tick. A failure while preparing or judging is logged and opens the error dialog,
// whose button leaves the battle.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "storage/entity/CraftEntity.h"
#include "storage/prefs/StagePrefsDto.h"

class BaseVictoryCtl;
struct BattleOptions;
class BattleResultCtl;
class BattleResultDialogCtl;
class CarrierFollow;
class CrystalHPCtl;
class DialogWidget;
class DragCamera;
class EnemyStageGenerator;
class FieldInitializer;
class OpeningPan;
class ReviewPrompt;
class SceneTransitionManager;
class SpawnPanelCtl;
class TeamDto;
struct LevelEntity;

class GameCtl : public engine::Component {
 public:
  // The object holding the scene's SceneTransitionManager.
  static constexpr const char* SCENE_TRANSITION_MANAGER = "SceneTransitionManager";

  // Scene-wired, all required except the review prompt.
  EnemyStageGenerator* enemyStageGenerator = nullptr;
  BattleResultCtl* battleResultCtl = nullptr;
  BattleResultDialogCtl* battleResultDialogCtl = nullptr;
  SpawnPanelCtl* spawnPanelCtl = nullptr;
  DragCamera* dragCamera = nullptr;
  DialogWidget* errorDialogWidget = nullptr;
  CrystalHPCtl* crystalHPCtl = nullptr;
  ReviewPrompt* appReview = nullptr;
  // Optional: the camera's opening pan and its following of the carriers.
  OpeningPan* openingPan = nullptr;
  CarrierFollow* carrierFollow = nullptr;
  // Looked up in the scene when the battle starts unless set.
  SceneTransitionManager* sceneTransitionManager = nullptr;

  // A fresh battle state and removal service; runs before any other battle object starts.
  static void Init();
  // The stage's levels on the enemy metas: the stage's level record through the level sheet.
  static void ApplyEnemyMetaData(const StagePrefsDto& stagePrefsDto);
  static void ApplyEnemyMetaData(const LevelEntity& levels);

  engine::Task<void> PrepareLoading();
  // The cover is gone: the battle is ready.
  static void EndTransition();
  // Home, or the stage list while the game has no home scene.
  static void GoHome(SceneTransitionManager& flow);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Task<void> OpenAsync();
  engine::Task<void> InitGeneratorAsync(std::shared_ptr<TeamDto> enemyTeamDto, StagePrefsDto stage,
                                        std::optional<CraftEntity> craft,
                                        std::shared_ptr<FieldInitializer> field);
  std::shared_ptr<BaseVictoryCtl> CreateVictoryCtl(const StagePrefsDto& stage, bool saveResult);
  void MoveCameraBy(float dx) const;
  // The opening pan and the carrier follow, when the options (or a window) ask for them.
  void GuideCamera(const BattleOptions& options);
  engine::Task<void> JudgeAsync();
  void ShowError(const char* where, const std::exception& error);
  void RequireLayout() const;
};
