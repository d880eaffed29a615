// A small drawing toolkit for pictures made in code: colours, seeded noise, a floating-point
// canvas with anti-aliased shapes, fills (flat, gradient, grain, sphere light), outlines and export
// to an engine sprite.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace draw {

struct Rgb {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

// 0xRRGGBB to a colour.
Rgb Hex(std::uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float f);
std::uint32_t Pack(Rgb c, float alpha = 1.0f);

// Repeatable white noise in 0..1 for a lattice point.
float Noise(int x, int y, std::uint32_t seed);
// Smooth value noise in 0..1; `x`, `y` in lattice cells.
float Smooth(float x, float y, std::uint32_t seed);
// Sum of `octaves` smooth layers, each twice as fine and half as strong, in 0..1.
float Fractal(float x, float y, std::uint32_t seed, int octaves = 3);

// A colour for any point of the canvas (pixel coordinates, y down).
using Shader = std::function<Rgb(float x, float y)>;

struct Fill {
  Rgb colour;
  Shader shader;
  Fill(Rgb c) : colour(c) {}  // NOLINT: a plain colour is a fill
  Fill(Shader s) : shader(std::move(s)) {}
  Rgb At(float x, float y) const { return shader ? shader(x, y) : colour; }
};

// Light from the upper left on a sphere centred at (cx, cy) of radius r.
Fill Sphere(Rgb c, float cx, float cy, float r);
// From `top` at y0 to `bottom` at y1.
Fill Vertical(Rgb top, Rgb bottom, float y0, float y1);
// `c` with per-pixel grain of strength `amount`.
Fill Grainy(Rgb c, float amount, std::uint32_t seed);

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  float Alpha(int x, int y) const { return a_[Index(x, y)]; }
  Rgb Colour(int x, int y) const;

  // Blends `c` over the pixel with opacity `alpha`.
  void Blend(int x, int y, Rgb c, float alpha);
  // Replaces the pixel.
  void Set(int x, int y, Rgb c, float alpha = 1.0f);

  void Rect(float x0, float y0, float x1, float y1, const Fill& fill, float alpha = 1.0f);
  void Ellipse(float cx, float cy, float rx, float ry, const Fill& fill, float alpha = 1.0f);
  void Circle(float cx, float cy, float r, const Fill& fill, float alpha = 1.0f) {
    Ellipse(cx, cy, r, r, fill, alpha);
  }
  // A line with round ends, `thickness` pixels wide.
  void Line(engine::Vector2 a, engine::Vector2 b, float thickness, const Fill& fill,
            float alpha = 1.0f);
  // A filled polygon (any winding), 4 samples a pixel.
  void Polygon(const std::vector<engine::Vector2>& points, const Fill& fill, float alpha = 1.0f);

  // Every pixel through `f(x, y, colour, alpha)`.
  void Each(const std::function<void(int, int, Rgb&, float&)>& f);
  // A one-pixel ring of `c` around everything more than half opaque.
  void Outline(Rgb c);

  engine::Sprite ToSprite(std::string name, float pixelsPerUnit, engine::Vector2 pivot) const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  void Cover(int x, int y, float coverage, const Fill& fill, float alpha);

  int width_;
  int height_;
  std::vector<float> r_, g_, b_, a_;
};

// `p` turned by `degrees` (counter-clockwise on screen, y down) about `origin`.
engine::Vector2 Turn(engine::Vector2 origin, float degrees, engine::Vector2 p);

}  // namespace draw
