// Draws the UI's text runs: laid out with the font, rendered once into a texture and kept in a
// cache of recently drawn texts.
#pragma once

#include <string>

#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/ui/DrawList.h"

namespace engine::sdl {

class Fonts;

class TextRenderer {
 public:
  static constexpr std::size_t kCachedTexts = 256;

  TextRenderer(SDL_Renderer* renderer, const Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}

  // Draws `text` in its rect, on a target `screenHeight` pixels high.
  void Draw(const UiText& text, int screenHeight);

 private:
  struct Rendered {
    TexturePtr texture;
    int width = 0;
    int height = 0;
  };
  Rendered Render(const UiText& text) const;

  SDL_Renderer* renderer_;
  const Fonts& fonts_;
  LruCache<Rendered> cache_{kCachedTexts};
};

}  // namespace engine::sdl
