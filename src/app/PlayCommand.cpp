/*
 * Turns the options into one run of the game and an exit code. RunPlay takes the headless or the
 * windowed path, and each path first refuses the option that belongs to the other. Both then build
 * a platform, an engine on it and a GameSession, in that order, and share OpenScene to bring up
 * the first scene. After the frames have run, PrintReport writes the outcome while the engine is
 * still alive.
 */
#include "app/PlayCommand.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <memory>

#include "app/GameStartup.h"
#include "battle/plan/PlanPlayback.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/WindowPlatform.h"
#include "shell/GameScenes.h"
#include "shell/SandboxScene.h"
#include "shell/SoundObject.h"

namespace {

constexpr std::int64_t kHeadlessFrames = 600;
constexpr std::chrono::seconds kUntilSceneTimeout{30};

// Closes the run's backend before the engine its calls complete on.
struct GameSession {
  GameSession() = default;
  // A copy would call StopGame a second time when it is destroyed.
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession() { StopGame(); }
};

void OpenScene(engine::Engine& engine, const PlayOptions& options,
               std::unique_ptr<engine::IAudioBackend> audio = nullptr) {
  // Worked out ahead of the load, then handed to StartPlanPlayback with the scene that LoadScene
  // returns.
  const PlanPlayback playback = PreparePlanPlayback(options.scene, options.stage, options.plan);
  engine::InstallAppSystems(engine, std::move(audio));
  SoundObject::Build(engine.scenes().persistentScene());
  // Comes after InstallAppSystems, whose systems it needs, and before LoadScene, since it resets
  // the process-wide state.
  StartGame(options.server);
  RegisterGameScenes(engine.scenes());
  StartPlanPlayback(engine.scenes().LoadScene(options.scene), playback);
}

void PrintReport(engine::Engine& engine) {
  engine::Scene& scene = engine.scenes().activeScene();
  if (scene.name() == SandboxScene::SCENE_NAME)
    std::cout << SandboxScene::Report(scene) << "\n";
  else
    std::cout << "scene: " << scene.name() << "\n";
}

// Runs frames until `sceneName` is active, up to a millisecond apart so that the backend's
// answers arrive in real time (a frame goes on as soon as one is posted); false when it is not
// reached within kUntilSceneTimeout.
bool RunUntilScene(engine::Engine& engine, const std::string& sceneName) {
  const auto deadline = std::chrono::steady_clock::now() + kUntilSceneTimeout;
  // The name is tested before the clock, so a scene that is already active costs no frame, and one
  // reached by the last frame still counts. The deadline is checked only between frames, so a slow
  // frame can overrun the 30 s.
  while (engine.scenes().activeScene().name() != sceneName) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    engine.RunFrame();
    engine.GetSystem<engine::Scheduler>().WaitForPost(std::chrono::milliseconds(1));
  }
  return true;
}

int RunHeadless(const PlayOptions& options) {
  if (!options.screenshot.empty()) {
    std::cerr << "siege play: --screenshot needs the window (drop --headless)\n";
    return 2;
  }
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  // Declared after the engine so that it is destroyed first, also when OpenScene throws.
  GameSession session;
  OpenScene(engine, options);
  if (!options.untilScene.empty()) {
    const bool reached = RunUntilScene(engine, options.untilScene);
    PrintReport(engine);
    if (!reached)
      std::cerr << "siege play: " << options.untilScene << " not reached within "
                << kUntilSceneTimeout.count() << " s\n";
    return reached ? 0 : 1;
  }
  // Headless has no window to close, so 0 frames becomes 600 here, while RunWindowed passes 0 on
  // unchanged. With --until-scene the frame count is not used.
  engine.Run(options.frames > 0 ? options.frames : kHeadlessFrames);
  PrintReport(engine);
  return 0;
}

int RunWindowed(const PlayOptions& options) {
  if (!options.untilScene.empty()) {
    std::cerr << "siege play: --until-scene needs --headless\n";
    return 2;
  }
  // Declared outside the try because the engine keeps using the platform after it. Both failures
  // caught below return 2 with advice; other exceptions reach RunPlay.
  std::unique_ptr<engine::IWindowPlatform> platform;
  const engine::WindowModule* window = nullptr;
  try {
    window = &engine::LoadWindowModule();
    platform = window->openWindow();
  } catch (const engine::WindowModuleMissing& e) {
    std::cerr << "siege play: " << e.what() << ".\nInstall " << engine::kWindowModuleFile
              << " next to siege, or run `siege play --headless`.\n";
    return 2;
  } catch (const engine::WindowUnavailable& e) {
    std::cerr << "siege play: cannot open the window (" << e.what()
              << ").\nRun `siege play --headless`, or under a virtual display: "
                 "`xvfb-run -a siege play`.\n";
    return 2;
  }
  engine::Engine engine(*platform);
  GameSession session;
  OpenScene(engine, options, window->openAudio());
  platform->Attach(engine);
  engine.Run(options.frames);
  if (!options.screenshot.empty())
    platform->SaveScreenshot(options.screenshot);
  PrintReport(engine);
  return 0;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
  try {
    // Must precede the log line, which asks DataDir() where to put siege.log.
    if (!options.dataDir.empty())
      engine::Files::SetDataDir(options.dataDir);
    engine::log::AddFile((engine::Files::DataDir() / "siege.log").string());
    return options.headless ? RunHeadless(options) : RunWindowed(options);
  } catch (const std::exception& e) {
    std::cerr << "siege play: " << e.what() << "\n";
    return 2;
  }
}
