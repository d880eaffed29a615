/*
 * Keeps a map from sprite address to texture. Get fills it on demand through Create, and
 * DropUnused sweeps out entries whose sprite is gone. Entries hold the sprite weakly, so the cache
 * never keeps one alive.
 */
#include "platform/sdl/SpriteTextures.h"

#include <SDL.h>

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/Sprite.h"

namespace engine::sdl {

SDL_Texture* SpriteTextures::Get(const std::shared_ptr<const Sprite>& sprite) {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0)
    return nullptr;
  auto it = textures_.find(sprite.get());
  // A new sprite may live where a freed one did: the weak pointer tells them apart.
  if (it != textures_.end() && it->second.sprite.lock() == sprite)
    return it->second.texture.get();
  // Create may throw, which leaves the map as it was.
  Entry entry{sprite, Create(*sprite)};
  SDL_Texture* texture = entry.texture.get();
  // Overwrites a stale entry at the same address, which also destroys its old texture.
  textures_.insert_or_assign(sprite.get(), std::move(entry));
  return texture;
}

void SpriteTextures::DropUnused() {
  std::erase_if(textures_, [](const auto& item) { return item.second.sprite.expired(); });
}

TexturePtr SpriteTextures::Create(const Sprite& sprite) const {
  // Widened before multiplying, so large dimensions do not overflow int.
  std::size_t expected = static_cast<std::size_t>(sprite.width) * sprite.height;
  if (sprite.rgba.size() != expected)
    throw std::invalid_argument(fmt::format("sprite '{}' has {} pixels for {}x{}", sprite.name,
                                            sprite.rgba.size(), sprite.width, sprite.height));
  // 0xRRGGBBAA words are SDL's packed RGBA8888 whatever the byte order.
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888,
                                       SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height));
  if (!texture)
    ThrowSdlError(fmt::format("cannot make the texture of sprite '{}'", sprite.name));
  // The last argument is the length of a row in bytes: 64 pixels of 4 bytes make 256.
  SDL_UpdateTexture(texture.get(), nullptr, sprite.rgba.data(), sprite.width * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

}  // namespace engine::sdl
