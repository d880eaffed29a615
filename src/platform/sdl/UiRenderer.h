// Draws the UI's draw list: quads as triangles, text runs through the text renderer, and the
// clip rects (nested clips intersect).
#pragma once

#include <vector>

#include "platform/sdl/SdlHandles.h"

struct SDL_Color;
#include "platform/sdl/UiMesh.h"
#include "platform/ui/DrawList.h"

namespace engine::sdl {

class SpriteTextures;
class TextRenderer;

class UiRenderer {
 public:
  UiRenderer(SDL_Renderer* renderer, SpriteTextures& sprites, TextRenderer& text)
      : renderer_(renderer), sprites_(sprites), text_(text) {}

  // Draws on a target `height` pixels high; throws std::logic_error naming the command index
  // when a PopClip has no PushClip.
  void Draw(const UiDrawList& list, int height);

 private:
  struct ClipRect {
    int x, y, w, h;
  };
  void DrawQuad(const UiQuad& quad, int height);
  // An unrotated whole rect: one fill or copy instead of triangles.
  void Blit(const Rect& rect, SDL_Texture* texture, SDL_Color color, int height);
  void PushClip(const Rect& clip, int height);
  void PopClip(std::size_t index);
  void ApplyClip();

  SDL_Renderer* renderer_;
  SpriteTextures& sprites_;
  TextRenderer& text_;
  UiMesh mesh_;
  std::vector<ClipRect> clips_;
};

}  // namespace engine::sdl
