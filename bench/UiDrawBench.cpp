// One frame of a 500-command UI draw list (panels, rounded buttons, sprites, nine-slices, bars,
// a radial wipe and 100 texts) drawn by the software renderer on an offscreen window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Sprite.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/DrawList.h"

namespace {

// At 20 commands per row this makes 25 rows, an area of 20 × 64 = 1280 by 25 × 28 = 700.
constexpr int kCommands = 500;
constexpr int kTextEvery = 5;  // one command in five is a text

std::shared_ptr<engine::Sprite> PanelSprite() {
  auto sprite = std::make_shared<engine::Sprite>(
      engine::Sprite::Filled("Panel", 32, 32, engine::Sprite::Pack(90, 110, 150)));
  // Draws a one-pixel bevel, light on two edges and dark on the other two. The two corners they
  // share are written dark at i = 0 and light again at i = 31, so they end light.
  for (int i = 0; i < 32; ++i) {
    sprite->At(i, 0) = sprite->At(0, i) = engine::Sprite::Pack(220, 230, 255);
    sprite->At(i, 31) = sprite->At(31, i) = engine::Sprite::Pack(30, 40, 60);
  }
  return sprite;
}

// Places command i on a grid of 20 columns: i = 47 is column 7, row 2, at x = 448, y = 56. The 60
// × 26 rectangle is smaller than the 64 × 28 step, so neighbours never overlap.
engine::UiDrawCommand Quad(int i, const std::shared_ptr<engine::Sprite>& sprite) {
  engine::UiDrawCommand command;
  engine::UiQuad& quad = command.quad;
  quad.rect = {static_cast<float>(i % 20) * 64.0f, static_cast<float>(i / 20) * 28.0f, 60.0f,
               26.0f};
  quad.color = {0.9f, 0.9f, 1.0f, 0.9f};
  // Remainder 0 stays a plain coloured rectangle. Texts take every fifth index, and 5 and 6 share
  // no factor, so the styles stay balanced: of 30 indices in a row, each style gets 4 quads.
  switch (i % 6) {
    case 1:
      quad.cornerRadius = 8.0f;
      break;
    case 2:
      quad.sprite = sprite;
      break;
    case 3:
      quad.sprite = sprite;
      quad.sliced = true;
      quad.border = 6.0f;
      break;
    case 4:
      quad.fill = engine::FillMethod::Horizontal;
      quad.fillAmount = 0.6f;
      break;
    case 5:
      quad.fill = engine::FillMethod::Radial360;
      quad.fillAmount = 0.7f;
      break;
    default:
      break;
  }
  return command;
}

// Uses the same grid formula as Quad, so a text lands in the cell that its index leaves free.
engine::UiDrawCommand Text(int i, const std::string& text) {
  engine::UiDrawCommand command;
  command.kind = engine::UiDrawCommand::Kind::Text;
  command.text.rect = {static_cast<float>(i % 20) * 64.0f, static_cast<float>(i / 20) * 28.0f,
                       60.0f, 26.0f};
  command.text.text = text;
  command.text.fontSize = 18.0f;
  return command;
}

// `changing` texts get new content every frame (counters, timers); the rest hit the cache.
engine::UiDrawList MakeList(int changing, int frame) {
  // One sprite serves all the quads of a list; the commands share its ownership, so it outlives
  // this function.
  auto sprite = PanelSprite();
  engine::UiDrawList list;
  int texts = 0;
  for (int i = 0; i < kCommands; ++i) {
    // Indices 4, 9, 14 and so on up to 499 become texts, 100 in all.
    if (i % kTextEvery != kTextEvery - 1) {
      list.push_back(Quad(i, sprite));
      continue;
    }
    // Frame 3, text 7 gives "3007", which no other frame repeats while `changing` stays at 1000 or
    // below. The unchanging texts cycle through ten strings.
    std::string text = texts < changing ? std::to_string(frame * 1000 + texts)
                                        : "<b>Lv " + std::to_string(texts % 10) + "</b> 攻撃";
    list.push_back(Text(i, text));
    ++texts;
  }
  return list;
}

std::unique_ptr<engine::sdl::SdlPlatform> OpenOffscreen() {
  // SDL reads these variables when it starts, so they must be set before the platform is made. The
  // last argument replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  engine::sdl::WindowSettings settings;
  // With vsync on, EndFrame could wait for the display and the wait would be counted as drawing.
  settings.vsync = false;
  settings.hidden = true;
  return std::make_unique<engine::sdl::SdlPlatform>(settings);
}

void BM_UiDrawList500(benchmark::State& state) {
  auto platform = OpenOffscreen();
  int changing = static_cast<int>(state.range(0));
  int frame = 0;
  engine::UiDrawList list = MakeList(changing, frame);
  for (auto _ : state) {
    // Building the list is kept out of the timing. The frame number is raised first, so even the
    // first timed frame has texts that the initial list did not.
    if (changing > 0) {
      state.PauseTiming();
      list = MakeList(changing, ++frame);
      state.ResumeTiming();
    }
    platform->BeginFrame({0.1f, 0.1f, 0.12f, 1.0f});
    platform->DrawUiList(list);
    platform->EndFrame();
  }
  state.counters["commands"] = kCommands;
}
// 0: every text cached; 10: ten texts new each frame.
BENCHMARK(BM_UiDrawList500)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
