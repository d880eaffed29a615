/*
 * Replays a UI draw list in order through SDL. Quads go to Blit as a single fill or copy when they
 * are plain, and otherwise through BuildQuadMesh into SDL_RenderGeometry, while text goes to the
 * text renderer. Input has y up and SDL has y down, so each path takes the target height to flip
 * it. The clip stack holds rects that are already intersected with the ones outside them, and
 * ApplyClip hands the top one to SDL.
 */
#include "platform/sdl/UiRenderer.h"

#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Sprite.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextRenderer.h"

namespace engine::sdl {

namespace {

// Clamps before scaling, since a value outside 0 to 255 wouldn't fit the byte; 0.5 becomes 128.
std::uint8_t Byte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void UiRenderer::Draw(const UiDrawList& list, int height) {
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const UiDrawCommand& command = list[i];
    switch (command.kind) {
      case UiDrawCommand::Kind::Quad:
        DrawQuad(command.quad, height);
        break;
      case UiDrawCommand::Kind::Text:
        text_.Draw(command.text, height);
        break;
      case UiDrawCommand::Kind::PushClip:
        PushClip(command.clip, height);
        break;
      case UiDrawCommand::Kind::PopClip:
        PopClip(i);
        break;
    }
  }
  // Drops clips the list pushed but didn't pop, so later drawing on this renderer isn't cut.
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void UiRenderer::DrawQuad(const UiQuad& quad, int height) {
  if (quad.color.a <= 0.0f)
    return;
  // Holds its own reference to the sprite for the length of the draw.
  std::shared_ptr<const Sprite> sprite = quad.sprite;
  SDL_Texture* texture = sprites_.Get(sprite);
  SDL_Color color{Byte(quad.color.r), Byte(quad.color.g), Byte(quad.color.b), Byte(quad.color.a)};
  if (IsPlainRect(quad)) {
    Blit(quad.rect, texture, color, height);
    return;
  }
  Vector2 textureSize =
      sprite ? Vector2{static_cast<float>(sprite->width), static_cast<float>(sprite->height)}
             : Vector2{};
  BuildQuadMesh(quad, textureSize, mesh_);
  // An empty rect or a fill of 0 leaves no triangles.
  if (mesh_.indices.empty())
    return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh_.vertices.size());
  for (const UiVertex& v : mesh_.vertices)
    vertices.push_back(
        {{v.position.x, static_cast<float>(height) - v.position.y}, color, {v.uv.x, v.uv.y}});
  if (texture) {  // the vertices carry the tint; clear what another draw left on the texture
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                     mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
}

void UiRenderer::Blit(const Rect& rect, SDL_Texture* texture, SDL_Color color, int height) {
  // SDL wants the top edge: on a target 600 high, a rect at y = 500 with height 40 starts at 60.
  SDL_FRect target{rect.x, static_cast<float>(height) - rect.yMax(), rect.width, rect.height};
  if (!texture) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &target);
    return;
  }
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

void UiRenderer::PushClip(const Rect& clip, int height) {
  // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21.
  int x0 = static_cast<int>(std::floor(clip.x));
  int x1 = static_cast<int>(std::ceil(clip.xMax()));
  int y0 = static_cast<int>(std::floor(static_cast<float>(height) - clip.yMax()));
  int y1 = static_cast<int>(std::ceil(static_cast<float>(height) - clip.y));
  if (!clips_.empty()) {
    // The top entry already includes all clips below it, so intersecting with it alone is enough.
    const ClipRect& outer = clips_.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
  }
  // Clips that don't overlap give a negative size, stored as 0. The entry is still pushed, so that
  // its PopClip finds a match.
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void UiRenderer::PopClip(std::size_t index) {
  if (clips_.empty())
    throw std::logic_error(
        fmt::format("UI draw command {} pops a clip that was never pushed", index));
  clips_.pop_back();
  // Brings the enclosing clip back, or none when the stack is empty.
  ApplyClip();
}

void UiRenderer::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipRect& c = clips_.back();
  // SDL takes an empty clip rect as no clip at all: clip to a pixel off the target instead.
  SDL_Rect rect = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &rect);
}

}  // namespace engine::sdl
