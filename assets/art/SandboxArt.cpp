#include "assets/art/SandboxArt.h"

#include "assets/art/DrawCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

using draw::Mix;
using draw::Noise;
using draw::Pack;
using draw::Rgb;
using draw::Scale;
using engine::Sprite;
using engine::Vector2;

namespace {

int Pixels(float units) {
  return std::max(4, static_cast<int>(std::lround(units * SandboxArt::PIXELS_PER_UNIT)));
}

// A sprite `width` × `height` pixels of `size` world units, each pixel from `paint(x, y)`
// (x, y from the top-left corner).
Sprite Paint(std::string name, int width, int height, Vector2 size,
             const std::function<std::uint32_t(int, int)>& paint) {
  Sprite sprite = Sprite::Filled(std::move(name), width, height, 0);
  sprite.pixelsPerUnit = static_cast<float>(width) / size.x;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sprite.At(x, y) = paint(x, y);
  return sprite;
}

// A disc of `n` pixels: `shade(nx, ny, edge)` gives the colour at the unit-disc point (nx, ny)
// (y down); the rim is smoothed over one pixel.
Sprite PaintDisc(std::string name, float diameter,
                 const std::function<Rgb(float, float, int, int)>& shade) {
  int n = Pixels(diameter);
  float radius = n / 2.0f;
  return Paint(std::move(name), n, n, {diameter, diameter}, [&](int x, int y) {
    float nx = (x + 0.5f - radius) / radius;
    float ny = (y + 0.5f - radius) / radius;
    float distance = std::sqrt(nx * nx + ny * ny);
    float coverage = std::clamp((1.0f - distance) * radius + 0.5f, 0.0f, 1.0f);
    if (coverage <= 0.0f)
      return std::uint32_t{0};
    Rgb colour = shade(nx, ny, x, y);
    // A darker outline just inside the rim.
    colour = Scale(colour, distance > 1.0f - 2.5f / radius ? 0.55f : 1.0f);
    return Pack(colour, coverage);
  });
}

// Distance of a coordinate from the nearest corner nail's centre line.
int FromCorner(int v, int n, int border) {
  return std::min(std::abs(v - border / 2), std::abs(v - (n - 1 - border / 2)));
}

// Light from the upper left on a sphere: 0.45 in the shadow to 1.15 at the highlight.
float SphereLight(float nx, float ny) {
  float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
  float light = (-0.5f * nx - 0.6f * ny + 0.62f * nz);
  return 0.45f + 0.7f * std::max(0.0f, light);
}

}  // namespace

Sprite SandboxArt::Crate(float size) {
  const Rgb wood{0.72f, 0.5f, 0.28f};
  const Rgb frame{0.45f, 0.28f, 0.13f};
  int n = Pixels(size);
  int border = std::max(2, n / 9);
  int planks = 4;
  return Paint("Crate", n, n, {size, size}, [=](int x, int y) {
    float grain =
        0.9f + 0.1f * Noise(x / 3, y, 7) + 0.06f * std::sin(y * 0.9f + Noise(0, y / 4, 3) * 6.0f);
    bool edge = x < border || y < border || x >= n - border || y >= n - border;
    int inner = n - 2 * border;
    // The brace runs from the lower left to the upper right.
    float brace =
        std::fabs(static_cast<float>(x - border) - static_cast<float>(n - border - 1 - y));
    Rgb colour;
    if (edge) {
      colour = Scale(frame, 0.92f + 0.12f * Noise(x, y / 3, 11));
      if (FromCorner(x, n, border) <= border / 4 && FromCorner(y, n, border) <= border / 4)
        colour = {0.3f, 0.3f, 0.32f};  // a nail
    } else if (brace < border * 0.6f) {
      colour = Scale(Mix(wood, frame, 0.45f), grain);
    } else {
      int plankHeight = std::max(1, inner / planks);
      bool gap = (y - border) % plankHeight == 0 && y > border;
      colour = gap ? Scale(frame, 0.6f) : Scale(wood, grain);
    }
    // Bevel: lighter top and left edges, darker bottom and right ones.
    if (x == 0 || y == 0)
      colour = Scale(colour, 1.25f);
    if (x == n - 1 || y == n - 1)
      colour = Scale(colour, 0.6f);
    return Pack(colour);
  });
}

Sprite SandboxArt::Stone(float diameter) {
  const Rgb base{0.56f, 0.56f, 0.6f};
  return PaintDisc("Stone", diameter, [=](float nx, float ny, int x, int y) {
    float speckle = 0.88f + 0.2f * Noise(x / 2, y / 2, 5);
    return Scale(base, SphereLight(nx, ny) * speckle);
  });
}

Sprite SandboxArt::Ball(float diameter) {
  const Rgb red{0.86f, 0.16f, 0.14f};
  const Rgb white{0.96f, 0.95f, 0.9f};
  return PaintDisc("Ball", diameter, [=](float nx, float ny, int, int) {
    bool band = std::fabs(ny + 0.25f * nx) < 0.16f;
    Rgb colour = Scale(band ? white : red, SphereLight(nx, ny));
    // A sharp gloss spot.
    float gx = nx + 0.38f;
    float gy = ny + 0.42f;
    float gloss = std::clamp(1.0f - std::sqrt(gx * gx + gy * gy) / 0.22f, 0.0f, 1.0f);
    return Mix(colour, {1.0f, 1.0f, 1.0f}, gloss * 0.85f);
  });
}

Sprite SandboxArt::Block(float size) {
  const Rgb brick{0.62f, 0.62f, 0.66f};
  const Rgb mortar{0.35f, 0.35f, 0.38f};
  int n = Pixels(size);
  int rows = 3;
  int rowHeight = std::max(2, n / rows);
  int line = std::max(1, n / 40);
  return Paint("Block", n, n, {size, size}, [=](int x, int y) {
    int row = y / rowHeight;
    int offset = row % 2 == 0 ? 0 : n / 4;
    int column = (x + offset) % (n / 2);
    bool joint =
        y % rowHeight < line || column < line || x < line || y >= n - line || x >= n - line;
    if (joint)
      return Pack(mortar);
    float shade =
        0.9f + 0.15f * Noise((x + offset) / (n / 2), row, 9) + 0.08f * Noise(x / 2, y / 2, 4);
    // Each brick a little lighter at its top.
    shade += 0.12f * (1.0f - static_cast<float>(y % rowHeight) / static_cast<float>(rowHeight));
    return Pack(Scale(brick, shade));
  });
}

Sprite SandboxArt::Floor(Vector2 size) {
  const Rgb grass{0.33f, 0.62f, 0.24f};
  const Rgb soil{0.47f, 0.33f, 0.2f};
  int width = Pixels(size.x);
  int height = Pixels(size.y);
  int grassDepth = height / 5;
  return Paint("Floor", width, height, size, [=](int x, int y) {
    // Tufts: the grass line waves a little.
    int tuft = static_cast<int>(3.0f * Noise(x / 3, 0, 21) + 2.0f * std::sin(x * 0.35f));
    if (y < grassDepth + tuft) {
      float light = y < 2 ? 1.3f : 0.92f + 0.12f * Noise(x, y, 13);
      return Pack(Scale(grass, light));
    }
    float depth = static_cast<float>(y) / static_cast<float>(height);
    float layer = 0.9f + 0.08f * std::sin(y * 0.25f + std::sin(x * 0.02f) * 2.0f);
    Rgb colour =
        Scale(soil, layer * (1.05f - 0.35f * depth) * (0.92f + 0.1f * Noise(x / 2, y / 2, 17)));
    // Scattered pebbles.
    if (Noise(x / 6, y / 6, 31) > 0.97f)
      colour = Scale(Rgb{0.6f, 0.58f, 0.55f}, 0.8f + 0.2f * Noise(x, y, 3));
    return Pack(colour);
  });
}
