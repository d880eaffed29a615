#include "app/PlayCommand.h"

#include <exception>
#include <iostream>
#include <memory>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/GameScenes.h"
#include "shell/SandboxScene.h"

namespace {

constexpr std::int64_t kHeadlessFrames = 600;

void OpenScene(engine::Engine& engine, const std::string& name) {
  engine::InstallCoreSystems(engine);
  RegisterGameScenes(engine.scenes());
  engine.scenes().LoadScene(name);
}

void PrintReport(engine::Engine& engine) {
  engine::Scene& scene = engine.scenes().activeScene();
  if (scene.name() == SandboxScene::SCENE_NAME)
    std::cout << SandboxScene::Report(scene) << "\n";
}

int RunHeadless(const PlayOptions& options) {
  if (!options.screenshot.empty()) {
    std::cerr << "siege play: --screenshot needs the window (drop --headless)\n";
    return 2;
  }
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  OpenScene(engine, options.scene);
  engine.Run(options.frames > 0 ? options.frames : kHeadlessFrames);
  PrintReport(engine);
  return 0;
}

// The sandbox's caption on a dark panel, drawn over everything.
void AddCaption(engine::sdl::SdlPlatform& platform) {
  engine::UiDrawCommand panel;
  panel.quad.rect = {12.0f, static_cast<float>(platform.pixelHeight()) - 100.0f, 700.0f, 88.0f};
  panel.quad.color = {0.05f, 0.07f, 0.12f, 0.6f};
  panel.quad.cornerRadius = 14.0f;
  platform.overlay().push_back(panel);

  engine::UiText caption;
  caption.rect = {28.0f, static_cast<float>(platform.pixelHeight()) - 96.0f, 680.0f, 80.0f};
  caption.text =
      "<b>Crystal Siege</b> <color=#ffd75e>サンドボックス</color>\n"
      "<size=20><color=#dfe6f0>Bodies fall and come to rest — "
      "物体が床に落ちて止まります</color></size>";
  caption.fontSize = 32.0f;
  caption.color = {1.0f, 1.0f, 1.0f, 1.0f};
  caption.alignment = engine::TextAnchor::UpperLeft;
  engine::UiDrawCommand command;
  command.kind = engine::UiDrawCommand::Kind::Text;
  command.text = caption;
  platform.overlay().push_back(command);
}

int RunWindowed(const PlayOptions& options) {
  std::unique_ptr<engine::sdl::SdlPlatform> platform;
  try {
    platform = std::make_unique<engine::sdl::SdlPlatform>();
  } catch (const engine::sdl::WindowUnavailable& e) {
    std::cerr << "siege play: cannot open the window (" << e.what()
              << ").\nRun `siege play --headless`, or under a virtual display: "
                 "`xvfb-run -a siege play`.\n";
    return 2;
  }
  engine::Engine engine(*platform);
  OpenScene(engine, options.scene);
  platform->Attach(engine);
  if (options.scene == SandboxScene::SCENE_NAME)
    AddCaption(*platform);
  engine.Run(options.frames);
  if (!options.screenshot.empty())
    platform->SaveScreenshot(options.screenshot);
  PrintReport(engine);
  return 0;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
  try {
    if (!options.dataDir.empty())
      engine::Files::SetDataDir(options.dataDir);
    return options.headless ? RunHeadless(options) : RunWindowed(options);
  } catch (const std::exception& e) {
    std::cerr << "siege play: " << e.what() << "\n";
    return 2;
  }
}
