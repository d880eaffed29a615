// A picture drawn by the game's own code at start-up: RGBA pixels, their size in world units and
// the pivot that sits on the object's position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;  // row-major from the top row, each pixel 0xRRGGBBAA
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};  // fraction of the size, from the bottom-left corner

  static constexpr std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                      std::uint8_t a = 255) {
    return std::uint32_t{r} << 24 | std::uint32_t{g} << 16 | std::uint32_t{b} << 8 | a;
  }
  // A sprite of one colour.
  static Sprite Filled(std::string name, int width, int height, std::uint32_t pixel) {
    return {std::move(name), width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel)};
  }

  std::uint32_t& At(int x, int y) { return rgba[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(int x, int y) const { return rgba[static_cast<std::size_t>(y) * width + x]; }

  // Size in world units at scale 1.
  Vector2 worldSize() const {
    return pixelsPerUnit > 0.0f ? Vector2{width / pixelsPerUnit, height / pixelsPerUnit}
                                : Vector2{};
  }
  // The rectangle the sprite covers in its object's local space.
  Rect localRect() const {
    Vector2 size = worldSize();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
};

}  // namespace engine
