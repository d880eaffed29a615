/*
 * Paints shapes into separate float planes for red, green, blue and alpha, then packs them into a
 * sprite. Rect, Ellipse, Line and Polygon work out how much of each pixel they cover and pass that
 * to Cover, which asks the fill for a colour and hands it to Blend. Later shapes lie over earlier
 * ones, and Outline reads the alpha built up so far, so call order shapes the picture. Colours are
 * not multiplied by alpha and may exceed 1 until Pack clamps them.
 */
#include "assets/art/DrawCanvas.h"

#include <algorithm>
#include <cmath>

using engine::Sprite;
using engine::Vector2;

namespace draw {

Rgb Hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f};
}

// t is not clamped: values outside 0..1 run past the two colours, so callers limit it where that
// matters.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float f) {
  return {c.r * f, c.g * f, c.b * f};
}

std::uint32_t Pack(Rgb c, float alpha) {
  auto byte = [](float v) {
    // The clamp must come before the cast, or an over-bright channel would wrap round to a dark
    // one. 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return Sprite::Pack(byte(c.r), byte(c.g), byte(c.b), byte(alpha));
}

float Noise(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates hash just as reliably. The
  // low 16 bits divided by 65535 can give exactly 0 and exactly 1.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Smooth(float x, float y, std::uint32_t seed) {
  // floor, not a plain cast, keeps cells even below zero: -0.25 belongs to cell -1 with a fraction
  // of 0.75.
  int ix = static_cast<int>(std::floor(x));
  int iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix);
  float fy = y - static_cast<float>(iy);
  // Eases the fraction so that the slope is zero at lattice points and no creases show between
  // cells; 0.25 becomes about 0.156.
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  float top = Noise(ix, iy, seed) + (Noise(ix + 1, iy, seed) - Noise(ix, iy, seed)) * fx;
  float bottom =
      Noise(ix, iy + 1, seed) + (Noise(ix + 1, iy + 1, seed) - Noise(ix, iy + 1, seed)) * fx;
  return top + (bottom - top) * fy;
}

float Fractal(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each layer has its own seed so that their patterns do not line up. Dividing by the summed
    // weights, 1.75 for three octaves, keeps the result in 0..1; `octaves` must be at least 1.
    sum += Smooth(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
    total += weight;
    x *= 2.0f;
    y *= 2.0f;
    weight *= 0.5f;
  }
  return sum / total;
}

Fill Sphere(Rgb c, float cx, float cy, float r) {
  // Captures by value, because the shader is called after this function has returned. r must not
  // be zero.
  return Fill(Shader([=](float x, float y) {
    float nx = (x - cx) / r, ny = (y - cy) / r;
    // Rebuilds the surface normal's depth from the position; beyond the rim the max holds it at 0
    // instead of taking the root of a negative number.
    float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    float light = std::max(0.0f, -0.5f * nx - 0.6f * ny + 0.62f * nz);
    Rgb lit = Scale(c, 0.5f + 0.7f * light);
    // The twelfth power confines the gloss to the brightest spot: at the centre light is 0.62 and
    // the gloss only about 0.003.
    float gloss = std::pow(light, 12.0f);
    return Mix(lit, Rgb{1.0f, 1.0f, 1.0f}, gloss * 0.6f);
  }));
}

Fill Vertical(Rgb top, Rgb bottom, float y0, float y1) {
  return Fill(Shader([=](float, float y) {
    // The lower bound on the divisor avoids dividing by zero when y0 equals y1; the gradient then
    // becomes a hard step.
    return Mix(top, bottom, std::clamp((y - y0) / std::max(1e-3f, y1 - y0), 0.0f, 1.0f));
  }));
}

Fill Grainy(Rgb c, float amount, std::uint32_t seed) {
  return Fill(Shader([=](float x, float y) {
    // Truncating gives one noise value per pixel. An amount of 0.15 varies the brightness between
    // 0.925 and 1.075.
    float n = Noise(static_cast<int>(x), static_cast<int>(y), seed);
    return Scale(c, 1.0f + amount * (n - 0.5f));
  }));
}

Vector2 Turn(Vector2 origin, float degrees, Vector2 p) {
  float rad = degrees * 3.14159265f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  float dx = p.x - origin.x, dy = p.y - origin.y;
  // With y down, a positive angle lifts a point on the right: (9, 0) from the origin turned by 90
  // degrees becomes (0, -9).
  return {origin.x + dx * c + dy * s, origin.y - dx * s + dy * c};
}

// The planes start at zero, which is fully transparent. g_, b_ and a_ take their size from r_, so
// r_ must stay declared before them.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      r_(static_cast<std::size_t>(width) * height),
      g_(r_.size()),
      b_(r_.size()),
      a_(r_.size()) {}

Rgb Canvas::Colour(int x, int y) const {
  std::size_t i = Index(x, y);
  return {r_[i], g_[i], b_[i]};
}

void Canvas::Blend(int x, int y, Rgb c, float alpha) {
  // Leaving on zero alpha also prevents a division by zero below when the pixel is still empty.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f)
    return;
  std::size_t i = Index(x, y);
  alpha = std::min(alpha, 1.0f);
  // What is already there counts only through the part left uncovered. Half-opaque white over
  // opaque black gives below = 0.5, out = 1 and a mid grey.
  float below = a_[i] * (1.0f - alpha);
  float out = alpha + below;
  r_[i] = (c.r * alpha + r_[i] * below) / out;
  g_[i] = (c.g * alpha + g_[i] * below) / out;
  b_[i] = (c.b * alpha + b_[i] * below) / out;
  a_[i] = out;
}

void Canvas::Set(int x, int y, Rgb c, float alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  std::size_t i = Index(x, y);
  r_[i] = c.r;
  g_[i] = c.g;
  b_[i] = c.b;
  a_[i] = alpha;
}

void Canvas::Cover(int x, int y, float coverage, const Fill& fill, float alpha) {
  if (coverage > 0.0f)
    Blend(x, y, fill.At(x + 0.5f, y + 0.5f), std::min(coverage, 1.0f) * alpha);
}

void Canvas::Rect(float x0, float y0, float x1, float y1, const Fill& fill, float alpha) {
  for (int y = std::max(0, static_cast<int>(y0));
       y < std::min(height_, static_cast<int>(std::ceil(y1))); ++y)
    for (int x = std::max(0, static_cast<int>(x0));
         x < std::min(width_, static_cast<int>(std::ceil(x1))); ++x) {
      // Coverage is the overlap in x times the overlap in y: with x0 = 2.25, pixel 2 is covered by
      // 0.75.
      float cx =
          std::clamp(std::min(x + 1.0f, x1) - std::max(static_cast<float>(x), x0), 0.0f, 1.0f);
      float cy =
          std::clamp(std::min(y + 1.0f, y1) - std::max(static_cast<float>(y), y0), 0.0f, 1.0f);
      Cover(x, y, cx * cy, fill, alpha);
    }
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Fill& fill, float alpha) {
  if (rx <= 0.0f || ry <= 0.0f)
    return;
  int x0 = std::max(0, static_cast<int>(cx - rx - 1)),
      x1 = std::min(width_, static_cast<int>(cx + rx + 2));
  int y0 = std::max(0, static_cast<int>(cy - ry - 1)),
      y1 = std::min(height_, static_cast<int>(cy + ry + 2));
  float minR = std::min(rx, ry);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      // Scaling by the smaller radius turns the relative distance into pixels, exactly for circles
      // and roughly for ellipses. A centre 0.25 pixels outside a circle gets a coverage of 0.25.
      float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * minR;
      Cover(x, y, std::clamp(0.5f - d, 0.0f, 1.0f), fill, alpha);
    }
}

void Canvas::Line(Vector2 a, Vector2 b, float thickness, const Fill& fill, float alpha) {
  float half = thickness / 2.0f;
  int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - half - 1));
  int x1 = std::min(width_, static_cast<int>(std::max(a.x, b.x) + half + 2));
  int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - half - 1));
  int y1 = std::min(height_, static_cast<int>(std::max(a.y, b.y) + half + 2));
  float ex = b.x - a.x, ey = b.y - a.y;
  // Keeps the division valid when both ends coincide; the line then becomes a round dot.
  float length2 = std::max(1e-6f, ex * ex + ey * ey);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
      // Clamping to the segment makes points beyond an end measure to that end, which rounds it.
      float t = std::clamp((px * ex + py * ey) / length2, 0.0f, 1.0f);
      float dx = px - ex * t, dy = py - ey * t;
      float d = std::sqrt(dx * dx + dy * dy) - half;
      Cover(x, y, std::clamp(0.5f - d, 0.0f, 1.0f), fill, alpha);
    }
}

namespace {

bool Inside(const std::vector<Vector2>& points, float x, float y) {
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2& p = points[i];
    const Vector2& q = points[j];
    // Counts edges crossed to the right of the point. The uneven comparison counts a shared corner
    // once and skips horizontal edges, so the divisor is never zero.
    if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace

void Canvas::Polygon(const std::vector<Vector2>& points, const Fill& fill, float alpha) {
  // Also protects points[0] and the size() - 1 in Inside from an empty list.
  if (points.size() < 3)
    return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Vector2& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  for (int y = std::max(0, static_cast<int>(minY));
       y < std::min(height_, static_cast<int>(maxY) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(minX));
         x < std::min(width_, static_cast<int>(maxX) + 1); ++x) {
      int hits = 0;
      // Four samples per pixel, so edge coverage comes in quarters.
      for (float sy : {0.25f, 0.75f})
        for (float sx : {0.25f, 0.75f})
          hits += Inside(points, x + sx, y + sy) ? 1 : 0;
      Cover(x, y, hits / 4.0f, fill, alpha);
    }
}

void Canvas::Each(const std::function<void(int, int, Rgb&, float&)>& f) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      std::size_t i = Index(x, y);
      Rgb c{r_[i], g_[i], b_[i]};
      // Alpha is changed in place, while the colour goes through a copy that is written back,
      // because its channels live in separate planes.
      f(x, y, c, a_[i]);
      r_[i] = c.r, g_[i] = c.g, b_[i] = c.b;
    }
}

void Canvas::Outline(Rgb c) {
  // Neighbours are tested against a copy; otherwise each new ring pixel would count as solid and
  // the outline would spread.
  std::vector<float> before = a_;
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && before[Index(x, y)] > 0.5f;
  };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (!solid(x, y) &&
          (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))) {
        // A soft edge pixel keeps some of its colour: at alpha 0.4 it is 20 percent old colour and
        // 80 percent outline, and it becomes opaque.
        float under = before[Index(x, y)];
        Rgb old = Colour(x, y);
        Set(x, y, under > 0.0f ? Mix(c, old, under * 0.5f) : c, 1.0f);
      }
}

Sprite Canvas::ToSprite(std::string name, float pixelsPerUnit, Vector2 pivot) const {
  Sprite sprite = Sprite::Filled(std::move(name), width_, height_, 0);
  sprite.pixelsPerUnit = pixelsPerUnit;
  sprite.pivot = pivot;
  for (std::size_t i = 0; i < a_.size(); ++i)
    sprite.rgba[i] = a_[i] > 0.0f ? Pack({r_[i], g_[i], b_[i]}, a_[i]) : 0u;
  return sprite;
}

}  // namespace draw
