// The sky behind the field and the ground strip under it.
#include <cmath>
#include <vector>

#include "assets/art/BattleArt.h"
#include "assets/art/BattleDraw.h"

using draw::Fractal;
using draw::Hex;
using draw::Mix;
using draw::Noise;
using draw::Rgb;
using draw::Scale;

namespace {

// Height of a hill line, as a fraction of the picture height, at column `x`.
float Ridge(int x, int width, float base, float height, std::uint32_t seed) {
  // Scaling by the width gives the same number of hills at any picture size. Rows count from the
  // top, so a larger noise value means a smaller fraction and a higher hill.
  return base - height * Fractal(static_cast<float>(x) * 6.0f / width, 0.5f, seed, 3);
}

}  // namespace

engine::Sprite BattleArt::Background(int width, int height) {
  draw::Canvas c(width, height);
  const Rgb top = Hex(0x4a86d8), horizon = Hex(0xcfe6f2);
  const Rgb farHill = Hex(0x8fb4c0), nearHill = Hex(0x6a9a78);
  // A ridge depends on the column alone, so both lines are worked out once rather than again for
  // each pixel.
  std::vector<float> far(width), near(width);
  for (int x = 0; x < width; ++x)
    far[x] = Ridge(x, width, 0.72f, 0.3f, 7), near[x] = Ridge(x, width, 0.9f, 0.22f, 13);
  c.Each([&](int x, int y, Rgb& out, float& a) {
    float v = static_cast<float>(y) / height;
    a = 1.0f;
    // Tested before the far line, so the near hill hides the far one. With near at 0.8 and far at
    // 0.6, a row at 0.85 is near hill, 0.7 far hill and 0.5 sky.
    if (v > near[x]) {
      out = Scale(nearHill, 0.9f + 0.1f * Noise(x / 3, y / 3, 4));
      return;
    }
    if (v > far[x]) {
      out = Scale(farHill, 0.95f + 0.1f * v);
      return;
    }
    // The power below 1 brings the horizon colour in sooner: a quarter of the way down it is
    // already a third.
    out = Mix(top, horizon, std::pow(v, 0.8f));
    if (v >= 0.6f)
      return;
    // Wider sampling in x stretches the clouds sideways. The threshold is lowest, 0.58, a quarter
    // of the way down and rises away from it, to about 0.63 at 0.55. Unlike the hills, the clouds
    // keep their size in pixels when the picture grows.
    float cloud = Fractal(x / 90.0f, y / 28.0f, 91, 3) - 0.58f - 0.6f * (v - 0.25f) * (v - 0.25f);
    if (cloud > 0.0f)  // lit tops, greyer undersides
      out = Mix(out, Mix(Rgb{1, 1, 1}, Hex(0xc8d6e6), std::min(1.0f, v * 1.6f)),
                std::min(1.0f, cloud * 6.0f));
  });
  return c.ToSprite("background", PIXELS_PER_UNIT, {0.5f, 0.5f});
}

engine::Sprite BattleArt::Ground(int width, int height) {
  draw::Canvas c(width, height);
  const Rgb grass = Hex(0x5aa03c), soil = Hex(0x7a5432);
  c.Each([&](int x, int y, Rgb& out, float& a) {
    // The noise holds for three columns and the sine rolls over it, so the grass edge is ragged in
    // small steps. The offset can be negative.
    int tuft = static_cast<int>(3.0f * Noise(x / 3, 0, 21) + 2.0f * std::sin(x * 0.35f));
    float depth = static_cast<float>(y) / height;
    if (y < height / 6 + tuft)
      out = Scale(grass, y < 2 ? 1.3f : 0.9f + 0.15f * Noise(x, y, 13));
    else
      out = Scale(soil, (1.05f - 0.35f * depth) *
                            (0.9f + 0.08f * std::sin(y * 0.3f + std::sin(x * 0.03f) * 2)) *
                            (0.92f + 0.1f * Noise(x / 2, y / 2, 17)));
    // Stones are 5 x 5 pixel cells painted over whatever lies beneath, and start a quarter of the
    // way down to keep clear of the grass edge.
    if (y > height / 4 && Noise(x / 5, y / 5, 31) > 0.97f)
      out = Scale(Hex(0x9a948a), 0.8f + 0.2f * Noise(x, y, 3));
    a = 1.0f;
  });
  return c.ToSprite("ground", PIXELS_PER_UNIT, {0.5f, 1.0f});
}
