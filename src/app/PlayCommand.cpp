#include "app/PlayCommand.h"

#include <exception>
#include <iostream>
#include <memory>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/GameScenes.h"
#include "shell/SandboxScene.h"

namespace {

constexpr std::int64_t kHeadlessFrames = 600;

void OpenScene(engine::Engine& engine, const std::string& name,
               std::unique_ptr<engine::IAudioBackend> audio = nullptr) {
  engine::InstallAppSystems(engine, std::move(audio));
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

// The sandbox's caption: a UI panel with English and Japanese text at the top left.
void AddCaption(engine::Scene& scene, const engine::ITextMeasurer& measurer) {
  constexpr float kFontSize = 32.0f;
  constexpr float kPadding = 16.0f;
  const std::string caption =
      "<b>Crystal Siege</b> <color=#ffd75e>サンドボックス</color>\n"
      "<size=20><color=#dfe6f0>Bodies fall and come to rest — "
      "物体が床に落ちて止まります</color></size>";
  engine::Vector2 size = measurer.Measure(caption, kFontSize, false, true, 0.0f);

  engine::Canvas& canvas = engine::CreateCanvas(scene, "Caption", false);
  engine::RectTransform& panel = engine::CreateUiNode(canvas.gameObject(), "Panel");
  panel.SetPivot({0.0f, 1.0f});
  panel.SetRect({0.0f, 1.0f}, {0.0f, 1.0f}, {kPadding, -kPadding},
                {size.x + 2.0f * kPadding, size.y + kPadding});
  auto& background = panel.gameObject().AddComponent<engine::Image>();
  background.SetColor({0.05f, 0.07f, 0.12f, 0.6f});
  background.cornerRadius = 14.0f;

  engine::RectTransform& label = engine::CreateUiNode(panel.gameObject(), "Text");
  label.SetAnchorsStretch({kPadding, kPadding / 2.0f}, {-kPadding, -kPadding / 2.0f});
  auto& text = label.gameObject().AddComponent<engine::Text>();
  text.SetText(caption);
  text.SetFontSize(kFontSize);
  text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  text.alignment = engine::TextAnchor::UpperLeft;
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
  OpenScene(engine, options.scene, engine::sdl::CreateSdlAudioBackend());
  platform->Attach(engine);
  if (options.scene == SandboxScene::SCENE_NAME)
    AddCaption(engine.scenes().activeScene(), platform->textMeasurer());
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
