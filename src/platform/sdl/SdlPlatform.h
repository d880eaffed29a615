// The desktop platform: an SDL2 window with its renderer, the real clock, mouse, touch and
// keyboard input, and the drawing of the world and the UI.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/DrawList.h"
#include "platform/window/WindowPlatform.h"

namespace engine::sdl {

struct WindowSettings {
  std::string title = "Crystal Siege";
  int width = 1280;  // points
  int height = 720;
  bool vsync = true;
  bool hidden = false;
};

class SdlPlatform : public IWindowPlatform {
 public:
  // Background without a main camera: dark blue-grey.
  static constexpr Color kNoCameraBackground{0.12f, 0.14f, 0.18f, 1.0f};

  // Opens the window; throws WindowUnavailable when it cannot, std::runtime_error when the font
  // is missing. The renderer is SDL_RENDER_DRIVER's when set, else accelerated, else software.
  explicit SdlPlatform(const WindowSettings& settings = {});
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  ~SdlPlatform() override;

  bool headless() const override { return false; }
  double NextFrameDelta() override;
  double Realtime() override;
  // Also toggles desktop fullscreen on F11.
  bool PollEvents(Input& input, Screen& screen) override;
  // The main camera's background, the world, then the UI system's draw list; presents.
  void Render(Engine& engine) override;

  // Render attaches too.
  void Attach(Engine& engine) override;

  // The steps of Render, for drawing without a whole engine frame.
  void BeginFrame(Color background);
  void DrawWorld(Engine& engine);
  void DrawUiList(const UiDrawList& list);
  void EndFrame();

  const ITextMeasurer& textMeasurer() const;
  void SaveScreenshot(const std::string& path) const override;
  void ToggleFullscreen();
  bool fullscreen() const;
  std::string rendererName() const;
  // The drawable size in pixels (larger than the window's points on high-DPI screens).
  int pixelWidth() const;
  int pixelHeight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
