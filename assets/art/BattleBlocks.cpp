// Ordinary blocks: one pattern per material, a shared bevel and border.
#include <cmath>
#include <stdexcept>
#include <string>

#include "assets/art/BattleArt.h"
#include "assets/art/BattleDraw.h"

using draw::Canvas;
using draw::Mix;
using draw::Noise;
using draw::Rgb;
using draw::Scale;

namespace {

constexpr int N = BattleArt::BLOCK_PIXELS;

// The row is handed back to its own painter, so a painter can serve several rows: Faceted draws
// sapphire directly and diamond through Diamond. What the accent means is up to the painter: seams
// in wood, mortar in brick, patina in copper.
struct Material {
  int id;
  const char* name;
  Rgb base;
  Rgb accent;
  void (*paint)(Canvas&, const Material&);
};

void Sand(Canvas& c, const Material& m) {
  c.Each([&](int x, int y, Rgb& out, float& a) {
    // One wave spans about 14 rows (2 pi / 0.45). The smooth term depends on the column alone, so
    // it shifts the wave's phase from column to column and the layers undulate.
    float strata = 0.06f * std::sin(y * 0.45f + draw::Smooth(x / 9.0f, 0.0f, 5) * 4.0f);
    out = Scale(m.base, 0.86f + 0.26f * Noise(x, y, 3) + strata);
    float speck = Noise(x, y, 8);
    if (speck > 0.95f)
      out = m.accent;
    else if (speck < 0.04f)
      out = Scale(m.base, 1.25f);
    a = 1.0f;
  });
}

void Wood(Canvas& c, const Material& m) {
  const int plank = N / 4;
  c.Each([&](int x, int y, Rgb& out, float& a) {
    int row = y / plank;
    // The noise takes the row alone, so a whole plank shares one tone and neighbouring planks
    // differ.
    float tone = 0.88f + 0.2f * Noise(row, 0, 12);
    // The distortion is sampled at x / 14 but y / 3, so it varies much faster down than across and
    // the grain runs along the plank.
    float grain = std::sin(x * 0.12f + row * 2.0f + draw::Fractal(x / 14.0f, y / 3.0f, 4) * 7.0f);
    out = Scale(m.base, tone * (0.9f + 0.1f * grain));
    if (y % plank == 0 || y % plank == plank - 1)
      out = m.accent;
    a = 1.0f;
  });
  // Nails come after Each, which sets every pixel's colour and would paint over them. They sit at
  // x 6 and 58, halfway down each 16-pixel plank.
  for (int row = 0; row < 4; ++row)
    for (float x : {6.0f, N - 6.0f})
      c.Circle(x, row * plank + plank / 2.0f, 1.6f, Rgb{0.3f, 0.3f, 0.32f});
}

void Brick(Canvas& c, const Material& m) {
  const int course = N / 4;
  c.Each([&](int x, int y, Rgb& out, float& a) {
    int row = y / course;
    // Odd courses move by 16, half a 32-pixel brick, so the joints are staggered. In course 1 the
    // upright joints fall at x 16 and 48, and the brick at the left edge is cut in half.
    int shifted = x + (row % 2) * (N / 4);
    int column = shifted / (N / 2);
    bool mortar = y % course < 2 || shifted % (N / 2) < 2;
    float tone = 0.85f + 0.25f * Noise(column, row, 21);
    out = mortar ? Scale(m.accent, 0.95f + 0.1f * Noise(x, y, 2))
                 : Scale(m.base, tone * (0.9f + 0.15f * Noise(x / 2, y / 2, 5)));
    // The mortar takes rows 0 and 1 of a course, so row 2 is the brick's top edge and gets the
    // highlight.
    if (!mortar && y % course == 2)
      out = Scale(out, 1.18f);
    a = 1.0f;
  });
}

void Copper(Canvas& c, const Material& m) {
  c.Each([&](int x, int y, Rgb& out, float& a) {
    float sheen = 0.85f + 0.3f * std::sin(x * 0.08f + y * 0.05f + 1.0f);
    out = Scale(m.base, sheen * (0.95f + 0.08f * Noise(x, y / 3, 4)));
    // Patina fades in above 0.56 and covers fully from 0.685, since 0.125 * 8 is 1. A value of
    // 0.62 gives a blend of 0.48.
    float patina = draw::Fractal(x / 12.0f, y / 12.0f, 31, 3);
    if (patina > 0.56f)
      out = Mix(out, Scale(m.accent, 0.9f + 0.2f * Noise(x, y, 6)),
                std::min(1.0f, (patina - 0.56f) * 8.0f));
    // Written after the patina so that the seams between the four plates stay visible through it.
    if (x == N / 2 || y == N / 2)
      out = Scale(m.base, 0.55f);
    a = 1.0f;
  });
  for (float x : {8.0f, N - 8.0f})
    for (float y : {8.0f, N - 8.0f})
      c.Circle(x, y, 2.5f, draw::Sphere(Scale(m.base, 1.1f), x, y, 2.5f));
}

void Rock(Canvas& c, const Material& m) {
  c.Each([&](int x, int y, Rgb& out, float& a) {
    float f = draw::Fractal(x / 10.0f, y / 10.0f, 41, 4);
    out = Scale(m.base, 0.65f + 0.6f * f + 0.1f * Noise(x, y, 9));
    // The distance from 0.5 is small just along the contour where the noise crosses 0.5, which
    // makes thin winding lines. Below 0.018 is the crack itself, and from there to 0.03 its
    // lighter lip.
    float crack = std::fabs(draw::Fractal(x / 16.0f, y / 16.0f, 77, 2) - 0.5f);
    if (crack < 0.018f)
      out = m.accent;
    else if (crack < 0.03f)
      out = Scale(out, 1.2f);
    a = 1.0f;
  });
}

void Iron(Canvas& c, const Material& m) {
  const int band = 7;
  c.Each([&](int x, int y, Rgb& out, float& a) {
    bool rim = x < band || y < band || x >= N - band || y >= N - band;
    float brushed = 0.94f + 0.1f * Noise(x, y / 6, 14);
    float light = 1.1f - 0.3f * static_cast<float>(y) / N;
    out = Scale(rim ? m.accent : m.base, brushed * light);
    a = 1.0f;
  });
  for (int i = 0; i < 4; ++i) {
    // The steps are 3.5, 22.5, 41.5 and 60.5, and 3.5 is the middle of the 7-pixel band. The four
    // sides share their corners, so the sixteen circles land on twelve places.
    float p = 3.5f + i * (N - 7.0f) / 3.0f;
    // The first element must spell out std::pair: the list's type is deduced from it, and the bare
    // braces after it have no type of their own.
    for (auto [x, y] : {std::pair{p, 3.5f}, {p, N - 3.5f}, {3.5f, p}, {N - 3.5f, p}})
      c.Circle(x, y, 2.3f, draw::Sphere(Scale(m.base, 1.3f), x, y, 2.3f));
  }
}

// A cut stone seen from the front: a table in the middle, two rings of eight facets.
void Faceted(Canvas& c, const Material& m) {
  // Sector 0 starts at the negative x axis and the index runs over the top, as y points down: 0 is
  // the upper left side, 3 the upper right side, 7 the lower left side.
  static const float kSector[8] = {1.05f, 0.8f, 0.62f, 0.5f, 0.66f, 0.86f, 1.15f, 1.25f};
  c.Each([&](int x, int y, Rgb& out, float& a) {
    float dx = x + 0.5f - N / 2.0f, dy = y + 0.5f - N / 2.0f;
    // The larger of the two distances, not the radius, makes the rings square like the block.
    float ring = std::max(std::fabs(dx), std::fabs(dy));
    // An angle of exactly pi would give 8, and the remainder wraps it to 0, inside the table. For
    // dx 25.5 and dy -10.5 the quotient is about 3.5, so sector 3; ring 25.5 is the outer one, and
    // the light is 0.5 * 0.88 = 0.44.
    int sector = static_cast<int>((std::atan2(dy, dx) + 3.14159265f) / (2 * 3.14159265f) * 8) % 8;
    float light = ring < 12.0f ? 1.2f : kSector[sector] * (ring < 22.0f ? 1.05f : 0.88f);
    out = Mix(Scale(m.base, light), m.accent, ring < 12.0f ? 0.25f : 0.0f);
    // Pixel centres lie at half values, so rings 11.5 and 12.5 both pass, as do 21.5 and 22.5:
    // each line is two pixels wide.
    if (std::fabs(ring - 12.0f) < 0.7f || std::fabs(ring - 22.0f) < 0.6f)
      out = Mix(out, m.accent, 0.6f);
    a = 1.0f;
  });
  draw::Sparkle(c, 20.0f, 18.0f, 6.0f, m.accent);
}

void Diamond(Canvas& c, const Material& m) {
  Faceted(c, m);
  draw::Sparkle(c, 44.0f, 40.0f, 9.0f, Rgb{1.0f, 1.0f, 1.0f});
  draw::Sparkle(c, 14.0f, 48.0f, 5.0f, Rgb{1.0f, 1.0f, 1.0f});
}

void Gel(Canvas& c, const Material& m) {
  const float corner = 10.0f;
  c.Each([&](int x, int y, Rgb& out, float& a) {
    // The nearest point of the square inset by 10 pixels. Away from the corners that is the pixel
    // itself, so the distance below is 0 and the alpha full.
    float cx = std::clamp(x + 0.5f, corner, N - corner),
          cy = std::clamp(y + 0.5f, corner, N - corner);
    // Positive inside the rounded outline, negative outside. The corner pixel is 13.4 from its
    // nearest point, so it gets -3.4 and becomes transparent; the half added further down softens
    // the rim over one pixel.
    float edge = corner - std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    float inner = std::min({x + 0.5f, y + 0.5f, N - x - 0.5f, N - y - 0.5f});
    out = Mix(m.accent, m.base, std::clamp(inner / 10.0f, 0.0f, 1.0f));
    a = std::clamp(edge + 0.5f, 0.0f, 1.0f) * 0.78f;
  });
  c.Ellipse(22.0f, 13.0f, 14.0f, 4.0f, Rgb{1.0f, 1.0f, 1.0f}, 0.55f);
  for (int i = 0; i < 6; ++i) {
    float x = 10.0f + 44.0f * Noise(i, 1, 61), y = 22.0f + 34.0f * Noise(i, 2, 61);
    c.Circle(x, y, 1.5f + 2.5f * Noise(i, 3, 61), Scale(m.base, 1.35f), 0.6f);
  }
}

// BlockIds returns the ids in this order, and the names become part of the sprite names, as in
// "block_sand" and "debris_sand_0".
const Material kMaterials[] = {
    {3, "sand", draw::Hex(0xd9bc7e), draw::Hex(0x9c7f47), Sand},
    {4, "wood", draw::Hex(0x96602f), draw::Hex(0x4a2c12), Wood},
    {5, "brick", draw::Hex(0xb04a32), draw::Hex(0xcfc4b2), Brick},
    {6, "copper", draw::Hex(0xd8843e), draw::Hex(0x4fb39a), Copper},
    {7, "rock", draw::Hex(0x7e7e80), draw::Hex(0x38383b), Rock},
    {8, "iron", draw::Hex(0x66707c), draw::Hex(0x434a54), Iron},
    {9, "sapphire", draw::Hex(0x2456c8), draw::Hex(0x9fd0ff), Faceted},
    {10, "diamond", draw::Hex(0xbcd8e6), draw::Hex(0xffffff), Diamond},
    {11, "gel", draw::Hex(0x5fd65a), draw::Hex(0x2f8f3a), Gel},
};

// The reference points into the constant table, so it stays valid after the call. Block and
// BlockDebris both rely on the throw here to reject unknown ids.
const Material& Find(int blockId) {
  for (const Material& m : kMaterials)
    if (m.id == blockId)
      return m;
  throw std::invalid_argument("block id " + std::to_string(blockId));
}

}  // namespace

engine::Sprite BattleArt::Block(int blockId) {
  const Material& m = Find(blockId);
  Canvas canvas(N, N);
  m.paint(canvas, m);
  // Gel is left out because Bevel shades along the square's edges, which would not follow its
  // rounded, translucent shape.
  if (m.id != 11)
    draw::Bevel(canvas, 2, 0.25f);
  return canvas.ToSprite(std::string("block_") + m.name, PIXELS_PER_UNIT, {0.5f, 0.5f});
}

std::vector<engine::Sprite> BattleArt::BlockDebris(int blockId) {
  const Material& m = Find(blockId);
  std::vector<engine::Sprite> frames;
  // Five frames at t 0, 0.25, 0.5, 0.75 and 1. The float divisor matters: whole-number division
  // would leave the first four at 0.
  for (int i = 0; i < 5; ++i) {
    Canvas canvas(N, N);
    draw::Rubble(canvas, i / 4.0f, m.base, m.accent);
    frames.push_back(canvas.ToSprite(std::string("debris_") + m.name + "_" + std::to_string(i),
                                     PIXELS_PER_UNIT, {0.5f, 0.5f}));
  }
  return frames;
}

std::vector<int> BattleArt::BlockIds() {
  return draw::IdsOf(kMaterials);
}
