#include "app/PlayCommand.h"

#include <exception>
#include <iostream>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/GameScenes.h"
#include "shell/SandboxScene.h"

namespace {

int RunHeadless(const PlayOptions& options) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine::InstallCoreSystems(engine);
  RegisterGameScenes(engine.scenes());
  engine::Scene& scene = engine.scenes().LoadScene(options.scene);
  std::int64_t frames = options.frames > 0 ? options.frames : 600;
  engine.Run(frames);
  if (scene.name() == SandboxScene::SCENE_NAME)
    std::cout << SandboxScene::Report(scene) << "\n";
  return 0;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
  try {
    if (!options.dataDir.empty())
      engine::Files::SetDataDir(options.dataDir);
    if (!options.headless)
      std::cerr << "siege play: the window is not built yet; running headless instead\n";
    return RunHeadless(options);
  } catch (const std::exception& e) {
    std::cerr << "siege play: " << e.what() << "\n";
    return 2;
  }
}
