/*
 * Composes canvas primitives into the shapes that the battle pictures share: bevels, glints,
 * framed boxes, puffs and flying rubble. Each helper paints straight onto the caller's canvas and
 * keeps no state, so the order of calls decides what lies on top. Housing finishes with Bevel, and
 * Rubble lays its dust with Puffs before the chunks. Variation comes from noise keyed by an index
 * and a seed, so animation frames that pass the same seed keep the same arrangement.
 */
#include "assets/art/BattleDraw.h"

#include <algorithm>
#include <cmath>

namespace draw {

void Bevel(Canvas& c, int width, float strength) {
  int w = c.Width(), h = c.Height();
  c.Each([&](int x, int y, Rgb& out, float& a) {
    // Fully transparent pixels are skipped, so just the drawn shape is shaded.
    if (a <= 0.0f)
      return;
    // The order of the tests settles the corners: the dark one-pixel border wins, then the light
    // edge, then the dark one. At 64 pixels and width 2, columns 1 and 2 are lit and 61 and 62
    // shaded.
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
      out = Scale(out, 0.45f);
    else if (x <= width || y <= width)
      out = Scale(out, 1.0f + strength);
    else if (x >= w - 1 - width || y >= h - 1 - width)
      out = Scale(out, 1.0f - strength);
  });
}

void Sparkle(Canvas& c, float x, float y, float size, Rgb colour, float alpha) {
  // At least one pixel, so small glints do not vanish at the middle: size 5 would give 0.9 and
  // gets 1, size 20 gives 3.6.
  float waist = std::max(1.0f, size * 0.18f);
  c.Polygon({{x - size, y},
             {x - waist, y - waist},
             {x, y - size},
             {x + waist, y - waist},
             {x + size, y},
             {x + waist, y + waist},
             {x, y + size},
             {x - waist, y + waist}},
            colour, alpha);
  c.Circle(x, y, waist * 1.2f, Rgb{1.0f, 1.0f, 1.0f}, alpha);
}

void Housing(Canvas& c, Rgb body, Rgb frame, int inset) {
  float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Rect(0, 0, w, h, Grainy(frame, 0.12f, 3));
  c.Rect(inset, inset, w - inset, h - inset, Grainy(body, 0.1f, 5));
  for (float x : {inset / 2.0f, w - inset / 2.0f})
    for (float y : {inset / 2.0f, h - inset / 2.0f})
      c.Circle(x, y, inset * 0.3f, Sphere(Scale(frame, 1.5f), x, y, inset * 0.3f));
  Bevel(c, 1, 0.2f);
}

void Puffs(Canvas& c, float cx, float cy, float rx, float ry, int count, Rgb light, Rgb dark,
           float alpha, std::uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    float angle = 6.2831853f * (i + 0.4f * Noise(i, 0, seed)) / count;
    float reach = 0.45f + 0.3f * Noise(i, 1, seed);
    float x = cx + std::cos(angle) * rx * reach, y = cy + std::sin(angle) * ry * reach;
    float r = std::min(rx, ry) * (0.45f + 0.25f * Noise(i, 2, seed));
    // Captures by value, so the fill keeps this puff's centre and radius. Shade grows from 0 at
    // the top to 0.8 at the bottom, and the right side adds up to 0.2, so the sum stays within 1.
    Fill shade(Shader([=](float px, float py) {
      return Mix(light, dark,
                 std::clamp((py - (y - r)) / (2.0f * r), 0.0f, 1.0f) * 0.8f +
                     std::clamp((px - x) / (4.0f * r), 0.0f, 0.2f));
    }));
    c.Circle(x, y, r, shade, alpha);
  }
  // The puffs stand in a ring, so this fills the middle, over their inner parts.
  c.Ellipse(cx, cy, rx * 0.55f, ry * 0.55f, Mix(light, dark, 0.3f), alpha);
}

void Rubble(Canvas& c, float t, Rgb a, Rgb b) {
  float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  Puffs(c, cx, cy + 4, 14 + 14 * t, 10 + 10 * t, 6, Hex(0xd8d0c0), Hex(0x8a8070), 0.8f * (1 - t),
        23);
  for (int i = 0; i < 7; ++i) {
    // Angles lie in the upper half, where the sine is negative, so chunks start upwards and 30 * t
    // * t then pulls them down. One going straight up at speed 20 is 2.5 pixels above its start at
    // t 0.5 and 10 below it at t 1.
    float angle = -3.14159265f * Noise(i, 0, 29), speed = 12 + 14 * Noise(i, 1, 29);
    float x = cx + std::cos(angle) * speed * t * 1.6f;
    float y = cy + std::sin(angle) * speed * t + 30 * t * t;
    float size = 2 + 3 * Noise(i, 2, 29);
    // Chunks fade just to half, while the dust reaches zero at t 1, so the last frame shows chunks
    // alone.
    c.Rect(x - size, y - size, x + size, y + size, Mix(a, b, Noise(i, 3, 29)), 1 - t * 0.5f);
  }
}

}  // namespace draw
