// Textures made from sprites' pixels, once per sprite, dropped once nothing holds the sprite.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/sdl/SdlHandles.h"

namespace engine {
struct Sprite;
}

namespace engine::sdl {

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The sprite's texture, made on first use (null for an empty sprite).
  SDL_Texture* Get(const std::shared_ptr<const Sprite>& sprite);
  // Forgets the textures of sprites that no longer exist.
  void DropUnused();

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    TexturePtr texture;
  };
  TexturePtr Create(const Sprite& sprite) const;

  SDL_Renderer* renderer_;
  std::unordered_map<const Sprite*, Entry> textures_;
};

}  // namespace engine::sdl
