/*
 * Ties the window, renderer, fonts, texture caches, input and clock together in one Impl, which is
 * built completely or not at all. A frame runs from PollEvents, which refreshes the sizes and
 * feeds the input, to Render, which goes through BeginFrame, DrawWorld, DrawUiList and EndFrame in
 * that order. Those steps share the frame target, whose size they hand to the world and UI
 * renderers. The clock keeps two counter values: the start, which stays fixed, and the last
 * frame's, which NextFrameDelta moves on.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <fmt/format.h>

#include <string_view>

#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/FrameTarget.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextMeasurer.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/WorldRenderer.h"
#include "platform/ui/UiSystem.h"

namespace engine::sdl {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

bool IsHeadlessDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

// SDL's video for as long as the window lives. SDL falls back to its offscreen driver when there
// is no display; that counts as no window unless SDL_VIDEODRIVER asked for it.
struct VideoSession {
  VideoSession() {
    if (SDL_InitSubSystem(kSubsystems) != 0)
      throw WindowUnavailable(fmt::format("no video device: {}", SDL_GetError()));
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && IsHeadlessDriver(driver) && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
      // A constructor that throws never gets its destructor run, so the subsystems have to be shut
      // down by hand here.
      SDL_QuitSubSystem(kSubsystems);
      throw WindowUnavailable(fmt::format("no display; SDL only found its '{}' driver", driver));
    }
  }
  ~VideoSession() { SDL_QuitSubSystem(kSubsystems); }
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;
};

// The high-DPI flag lets the drawable have more pixels than the window has points, which is why
// sizes are tracked in both units.
WindowPtr OpenWindow(const WindowSettings& settings) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 static_cast<Uint32>(settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  WindowPtr window(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                    flags));
  if (!window)
    throw WindowUnavailable(fmt::format("cannot open a {}x{} window: {}", settings.width,
                                        settings.height, SDL_GetError()));
  return window;
}

// SDL_CreateRenderer honours SDL_RENDER_DRIVER itself; without a GPU, the software one.
RendererPtr OpenRenderer(SDL_Window* window, bool vsync) {
  // Both attempts need render-to-texture support; vsync is asked for in the software attempt too.
  Uint32 common =
      SDL_RENDERER_TARGETTEXTURE | (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  if (RendererPtr renderer{SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | common)})
    return renderer;
  log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
  if (RendererPtr renderer{SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | common)})
    return renderer;
  throw WindowUnavailable(fmt::format("cannot create a renderer: {}", SDL_GetError()));
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list, and several take
// references to earlier ones: the measurer and text renderer use the fonts, the UI renderer uses
// the sprites and the text.
struct SdlPlatform::Impl {
  explicit Impl(const WindowSettings& settings)
      : window(OpenWindow(settings)),
        renderer(OpenRenderer(window.get(), settings.vsync)),
        fonts(FindFontFile()),
        measurer(fonts),
        sprites(renderer.get()),
        text(renderer.get(), fonts),
        frame(renderer.get()),
        world(renderer.get(), sprites),
        ui(renderer.get(), sprites, text),
        start(SDL_GetPerformanceCounter()),
        last(start),
        frequency(static_cast<double>(SDL_GetPerformanceFrequency())) {}

  // Brings the input's conversion and the engine's screen in line with the window. The safe area
  // is the whole drawable. SDL's DPI is scaled from points to pixels: 96 DPI with 1280 points and
  // 2560 pixels gives 192. When SDL knows no DPI, the former value stays.
  void UpdateSizes(Screen& screen) {
    int pointsWidth = 0;
    int pointsHeight = 0;
    SDL_GetWindowSize(window.get(), &pointsWidth, &pointsHeight);
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetRendererOutputSize(renderer.get(), &pixelWidth, &pixelHeight);
    input.SetWindowSize(pointsWidth, pointsHeight, pixelWidth, pixelHeight);
    screen.width = pixelWidth;
    screen.height = pixelHeight;
    screen.safeArea =
        Rect{0.0f, 0.0f, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window.get()), &dpi, nullptr, nullptr) == 0 &&
        pointsWidth > 0)
      screen.dpi = dpi * static_cast<float>(pixelWidth) / static_cast<float>(pointsWidth);
  }

  // The order matters: members are destroyed from the bottom up, so cached textures go before the
  // renderer, the renderer before the window, and SDL's video last. If a later member throws while
  // being built, the earlier ones are released the same way.
  VideoSession video;
  WindowPtr window;
  RendererPtr renderer;
  Fonts fonts;
  TextMeasurer measurer;
  SpriteTextures sprites;
  TextRenderer text;
  FrameTarget frame;
  WorldRenderer world;
  UiRenderer ui;
  SdlInput input;
  Uint64 start;
  Uint64 last;
  double frequency;
};

SdlPlatform::SdlPlatform(const WindowSettings& settings) : impl_(std::make_unique<Impl>(settings)) {
  log::Info("window: {}x{} on {} ({}), font {}", pixelWidth(), pixelHeight(),
            SDL_GetCurrentVideoDriver(), rendererName(), impl_->fonts.path());
}

SdlPlatform::~SdlPlatform() = default;

// Seconds since the previous call; the first call measures from the construction of the Impl. The
// delta is not capped, so a long stall comes back as one large value.
double SdlPlatform::NextFrameDelta() {
  Uint64 now = SDL_GetPerformanceCounter();
  double delta = static_cast<double>(now - impl_->last) / impl_->frequency;
  impl_->last = now;
  return delta;
}

double SdlPlatform::Realtime() {
  return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) / impl_->frequency;
}

bool SdlPlatform::PollEvents(Input& input, Screen& screen) {
  bool open = true;
  // Sizes are refreshed before the loop so that the first event is already converted with the
  // current scale.
  impl_->UpdateSizes(screen);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A close request only clears the flag; the loop goes on so that the rest of the queue is
    // still handled.
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
      open = false;
    // Refreshing at once makes the events queued behind a resize use the new size.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      impl_->UpdateSizes(screen);
    // Ignoring repeats keeps a held F11 from flipping back and forth. The event still goes on to
    // the input below, so the game sees the key as well.
    if (event.type == SDL_KEYDOWN && !event.key.repeat &&
        event.key.keysym.scancode == SDL_SCANCODE_F11)
      ToggleFullscreen();
    impl_->input.Handle(event, input);
  }
  // Picks up a size changed during the loop, for instance by the fullscreen toggle, before the
  // caller uses the screen.
  impl_->UpdateSizes(screen);
  return open;
}

// Works without a main camera or a UI system: the first falls back to a fixed background, the
// second skips the UI steps.
void SdlPlatform::Render(Engine& engine) {
  Camera* camera = Camera::main();
  BeginFrame(camera ? camera->backgroundColor() : kNoCameraBackground);
  DrawWorld(engine);
  if (UiSystem* ui = engine.FindSystem<UiSystem>()) {
    Attach(engine);
    DrawUiList(ui->drawList());
  }
  EndFrame();
}

void SdlPlatform::Attach(Engine& engine) {
  // The measurer belongs to this platform and is destroyed with it, so the UI system must not use
  // it after that.
  if (UiSystem* ui = engine.FindSystem<UiSystem>())
    ui->SetTextMeasurer(&impl_->measurer);
}

void SdlPlatform::BeginFrame(Color background) {
  impl_->frame.Begin(background);
}

void SdlPlatform::DrawWorld(Engine& engine) {
  impl_->world.Draw(engine, impl_->frame.width(), impl_->frame.height());
}

void SdlPlatform::DrawUiList(const UiDrawList& list) {
  impl_->ui.Draw(list, impl_->frame.height());
}

void SdlPlatform::EndFrame() {
  impl_->frame.Present();
  // Runs after presenting, so textures are dropped between frames and not while one is being
  // drawn.
  impl_->sprites.DropUnused();
}

const ITextMeasurer& SdlPlatform::textMeasurer() const {
  return impl_->measurer;
}

void SdlPlatform::SaveScreenshot(const std::string& path) const {
  impl_->frame.SavePng(path);
}

void SdlPlatform::ToggleFullscreen() {
  SDL_SetWindowFullscreen(impl_->window.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlPlatform::fullscreen() const {
  // The desktop fullscreen flag includes the plain fullscreen bit, so a window in either mode
  // counts as fullscreen.
  return (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string SdlPlatform::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->renderer.get(), &info) != 0)
    return "unknown renderer";
  return info.name;
}

// Asks the renderer each time instead of keeping a copy, so the result follows a resize at once;
// it stays 0 if the query fails.
int SdlPlatform::pixelWidth() const {
  int width = 0;
  SDL_GetRendererOutputSize(impl_->renderer.get(), &width, nullptr);
  return width;
}

int SdlPlatform::pixelHeight() const {
  int height = 0;
  SDL_GetRendererOutputSize(impl_->renderer.get(), nullptr, &height);
  return height;
}

}  // namespace engine::sdl
