// Drawing helpers shared by the battle pictures.
#pragma once

#include <vector>

#include "assets/art/DrawCanvas.h"

namespace draw {

// Lighter top and left edges and darker bottom and right ones, `width` pixels, on a square.
void Bevel(Canvas& c, int width, float strength);
// A four-pointed glint centred at (x, y), `size` pixels from centre to tip.
void Sparkle(Canvas& c, float x, float y, float size, Rgb colour, float alpha = 1.0f);
// An iron-framed box over the whole canvas with a `body` inside; `inset` is the frame width.
void Housing(Canvas& c, Rgb body, Rgb frame, int inset);
// A cluster of puffs (cloud, smoke, gas) inside the ellipse (cx, cy, rx, ry).
void Puffs(Canvas& c, float cx, float cy, float rx, float ry, int count, Rgb light, Rgb dark,
           float alpha, std::uint32_t seed);

// A breaking block at time `t` (0 to 1): dust spreads and chunks of `a` to `b` fly and fall.
void Rubble(Canvas& c, float t, Rgb a, Rgb b);

// The ids of a table of looks, in table order.
template <class Table>
std::vector<int> IdsOf(const Table& table) {
  std::vector<int> ids;
  for (const auto& row : table)
    ids.push_back(row.id);
  return ids;
}

}  // namespace draw
