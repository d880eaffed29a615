/*
 * Draws a UI text from a cached texture, building it first when the key is new. Render lays the
 * text out, turns each piece into a surface, copies these onto one transparent canvas and uploads
 * that. Whatever changes the pixels has to be part of CacheKey; opacity and position are applied
 * in Draw.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/Fonts.h"
#include "platform/sdl/TextMeasurer.h"

namespace engine::sdl {

namespace {

struct Alignment {
  float x;  // 0 left, 0.5 centre, 1 right
  float y;  // 0 top, 0.5 middle, 1 bottom
};

// Relies on the anchors being numbered row by row, three to a row from the top left: index 5 gives
// 5 % 3 = 2 and 5 / 3 = 1, so x 1 and y 0.5, the middle right.
Alignment AlignmentOf(TextAnchor anchor) {
  int index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) / 2.0f, static_cast<float>(index / 3) / 2.0f};
}

// Clamps first, so a channel outside 0 to 1 cannot wrap around: 0.5 becomes 128 and 1.7 becomes
// 255.
std::uint8_t Byte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
  return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

float WrapWidth(const UiText& text) {
  return text.wrap ? text.rect.width : 0.0f;
}

// The base colour's alpha is applied when drawing, so a fading text keeps its texture.
TextStyle OpaqueStyle(const UiText& text) {
  Color color = text.color;
  color.a = 1.0f;
  return {color, text.fontSize, text.bold};
}

// Alpha is left out, as it is applied when drawing. Horizontal alignment is in, since it shifts
// lines against each other inside the texture; vertical alignment only moves the whole texture.
std::string CacheKey(const UiText& text) {
  SDL_Color c = ToSdl(text.color);
  return fmt::format("{}\x1f{}\x1f{:d}{:d}{:d}\x1f{:02x}{:02x}{:02x}\x1f{}\x1f{}", text.text,
                     Fonts::PixelSize(text.fontSize), text.bold, text.richText, text.wrap, c.r, c.g,
                     c.b, WrapWidth(text), static_cast<int>(AlignmentOf(text.alignment).x * 2));
}

struct PlacedSurface {
  SurfacePtr surface;
  int x;
  int y;
};

}  // namespace

void TextRenderer::Draw(const UiText& text, int screenHeight) {
  if (text.text.empty() || text.color.a <= 0.0f)
    return;
  std::string key = CacheKey(text);
  Rendered* rendered = cache_.Find(key);
  if (!rendered)
    rendered = &cache_.Put(key, Render(text));
  // A text that produced no pixels is cached as well, so it is not laid out again each frame.
  if (!rendered->texture)
    return;
  Alignment align = AlignmentOf(text.alignment);
  // The rect has its origin at the bottom, SDL's at the top: with a screen 1440 high and yMax
  // 1400, the top edge lies at 40.
  float top = static_cast<float>(screenHeight) - text.rect.yMax();
  SDL_Rect target{
      static_cast<int>(std::lround(text.rect.x + (text.rect.width - rendered->width) * align.x)),
      static_cast<int>(std::lround(top + (text.rect.height - rendered->height) * align.y)),
      rendered->width, rendered->height};
  // Set before each copy because texts that differ only in opacity share this texture.
  SDL_SetTextureAlphaMod(rendered->texture.get(), Byte(text.color.a));
  SDL_RenderCopy(renderer_, rendered->texture.get(), nullptr, &target);
}

TextRenderer::Rendered TextRenderer::Render(const UiText& text) const {
  TextStyle base = OpaqueStyle(text);
  TextBlock block = LayoutUiText(fonts_, text.text, base, text.richText, WrapWidth(text));
  float alignX = AlignmentOf(text.alignment).x;
  std::vector<PlacedSurface> placed;
  int width = static_cast<int>(std::ceil(block.size.x));
  int height = static_cast<int>(std::ceil(block.size.y));
  for (const TextLine& line : block.lines) {
    // In a block 200 wide, a centred line of 120 starts at (200 - 120) * 0.5 = 40.
    float lineX = (block.size.x - line.width) * alignX;
    for (const TextPiece& piece : line.pieces) {
      SurfacePtr surface(TTF_RenderUTF8_Blended(fonts_.Get(piece.style), piece.text.c_str(),
                                                ToSdl(piece.style.color)));
      // A piece that yields no surface is left out; the others are still drawn.
      if (!surface)
        continue;
      int x = static_cast<int>(std::lround(lineX + piece.x));
      // Subtracting the piece's own ascent puts pieces of different sizes on one baseline.
      int y = static_cast<int>(std::lround(line.top + line.ascent - fonts_.Ascent(piece.style)));
      // A rendered piece can reach past the measured block, so the canvas grows to keep it from
      // being cut off.
      width = std::max(width, x + surface->w);
      height = std::max(height, y + surface->h);
      placed.push_back({std::move(surface), x, y});
    }
  }
  if (placed.empty() || width <= 0 || height <= 0)
    return {};
  SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!canvas)
    ThrowSdlError("cannot make a text surface");
  // Starts fully transparent, so gaps between pieces show what lies behind the text.
  SDL_FillRect(canvas.get(), nullptr, 0);
  for (PlacedSurface& piece : placed) {
    // Pieces sit side by side: copy their pixels, alpha included, instead of blending.
    SDL_SetSurfaceBlendMode(piece.surface.get(), SDL_BLENDMODE_NONE);
    SDL_Rect at{piece.x, piece.y, piece.surface->w, piece.surface->h};
    SDL_BlitSurface(piece.surface.get(), nullptr, canvas.get(), &at);
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, canvas.get()));
  if (!texture)
    ThrowSdlError("cannot make a text texture");
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return {std::move(texture), width, height};
}

}  // namespace engine::sdl
