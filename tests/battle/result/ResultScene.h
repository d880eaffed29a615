// Test helper: a battle scene with only its flow and the result dialog, in the real loop, over a
// private files directory, packaged root and preferences of its own, and a signed-in player with
// a user document of 0 gold on an embedded backend behind a backend that fails on demand.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/result/BattleResultDialogCtl.h"
#include "battle/result/BattleResultDialogLayout.h"
#include "gamedata/StageSettingSO.h"
#include "online/PlayerObserver.h"
#include "platform/EngineSetup.h"
#include "platform/backend/FakeBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/PackagedText.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "shell/FadeImage.h"
#include "shell/LocalizationCtl.h"
#include "shell/LocalizationTestPrefs.h"
#include "shell/SceneStackManager.h"
#include "shell/SceneTransitionManager.h"
#include "storage/prefs/StagePrefs.h"
#include "support/PlayerBackend.h"
#include "support/TaskLoop.h"

// Builds a small but running game around the result dialog and takes it down again. The
// constructor prepares the directories, preferences, backend and scene registry before it loads
// the battle scene, because loading runs BuildBattle against that global state. Tests then reach
// the dialog through scene() and dialog(), advance time with RunFor and steer the backend through
// its own switches. The destructor puts the process-wide state back, so one instance has to be
// gone before the next is made.
struct ResultScene : TaskLoop<ResultScene> {
  static constexpr const char* DIALOG = "BattleResultDialog";
  // Ends in a slash, so a button name can be appended directly to give the path for UiDriver.
  static constexpr const char* BUTTONS = "BattleResultDialog/Background/Dialog/Buttons/";

  // Process id and test name keep parallel runs apart. The name comes from the running test, so
  // the struct can only be created inside one.
  std::filesystem::path base = std::filesystem::temp_directory_path() /
                               ("siege-result-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // The order of these three matters: engine is built on platform and ui on both, and they are
  // destroyed in reverse.
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  engine::UiDriver ui{platform, engine};
  std::shared_ptr<engine::FakeBackend> backend;

  // Stage `playing` of the campaign [(1, 5), (2, 10)].
  explicit ResultScene(StagePrefsDto playing = {1, 1}) {
    // An aborted run may have left files here, and one test can create several instances in turn
    // under the same path.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "assets");
    std::filesystem::copy(std::filesystem::path(SIEGE_SOURCE_ASSETS) / "Localization",
                          base / "assets" / "Localization",
                          std::filesystem::copy_options::recursive);
    TempPrefs();
    engine::Files::SetDataDir(base / "data");
    engine::PackagedText::SetRoot(base / "assets");
    // BuildBattle is static and receives no stage, so the saved preference is how the played stage
    // reaches the scene.
    StagePrefs::Save(playing);
    engine::InstallAppSystems(engine);
    OpenPlayer();
    SceneStackManager::Reset();
    engine.scenes().Register(SceneTransitionManager::SCENE_BATTLE, BuildBattle);
    // Empty scenes are enough as targets: the tests ask only for the name of the scene they arrive
    // in.
    for (const char* stub :
         {SceneTransitionManager::SCENE_STAGE_SELECT, SceneTransitionManager::SCENE_HOME})
      engine.scenes().Register(stub, [](engine::Scene&) {});
    engine.scenes().LoadScene(SceneTransitionManager::SCENE_BATTLE);
    engine.RunFrame();
  }
  ~ResultScene() {
    engine::SetCurrentBackend(nullptr);
    // Both references to the backend are dropped before the directory that holds its files is
    // removed.
    backend.reset();
    TempPrefs().DeleteKey(StagePrefs::KEY_STAGE_LEVEL);
    TempPrefs().DeleteKey(StagePrefs::KEY_STAGE_WAVE);
    TempPrefs().Save();
    SceneStackManager::Reset();
    engine::PackagedText::ClearRoot();
    engine::Files::ResetDataDir();
    std::filesystem::remove_all(base);
  }

  void OpenPlayer() {
    PlayerObserver::Reset();
    backend = OpenPlayerOfZeroGold(*this, base / "backend");
  }
  // The gold of the player's user document.
  std::int64_t Gold() { return StoredGold(*this, *backend); }

  static StageSettingSO Campaign() { return {{{1, 5}, {2, 10}}}; }
  // Registered as the scene's builder, so a retry runs it again and gets a new dialog.
  static void BuildBattle(engine::Scene& scene) {
    scene.CreateObject("LocalizationCtl").AddComponent<LocalizationCtl>();
    engine::GameObject& flow = scene.CreateObject("SceneTransitionManager");
    auto& manager = flow.AddComponent<SceneTransitionManager>();
    manager.fade = &BuildSceneCover(scene);
    BuildBattleResultDialog(scene, manager, Campaign(), DIALOG);
  }

  engine::Scene& scene() { return engine.scenes().activeScene(); }
  // Looked up in the active scene on each call; a reference kept over a scene change would point
  // at a destroyed dialog.
  BattleResultDialogCtl& dialog() {
    return *scene().Get(DIALOG).GetComponent<BattleResultDialogCtl>();
  }
  // Rounds up to whole frames, and runs none for zero or a negative time.
  void RunFor(double seconds) {
    for (double t = 0.0; t < seconds; t += engine::HeadlessPlatform::kFrameSeconds)
      engine.RunFrame();
  }
  // The key has no extension and may contain slashes. A file already there is replaced, and it is
  // closed by the end of the statement, ready to be read.
  void PutPackaged(const std::string& key, const std::string& bytes) const {
    std::filesystem::path file = base / "assets" / (key + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
};
