// Draws the world through the main camera: the sprite renderers of the active and persistent
// scenes by sorting order (then tree order), then the live particles.
#pragma once

#include <vector>

#include <SDL.h>

#include "platform/sdl/SdlHandles.h"

namespace engine {
class Camera;
class Engine;
class ParticleSystem;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace engine::sdl {

class SpriteTextures;

class WorldRenderer {
 public:
  WorldRenderer(SDL_Renderer* renderer, SpriteTextures& sprites);

  // Draws on a target `width` × `height` pixels; nothing without a main camera.
  void Draw(Engine& engine, int width, int height);

 private:
  struct View;
  // Where one sprite goes on the target: its rectangle, the pivot it turns about, the angle
  // (SDL's, clockwise) and the SDL flip bits.
  struct Quad {
    SDL_FRect target;
    SDL_FPoint pivot;
    double angle;
    int flip;
  };
  void Collect(Engine& engine);
  void DrawSprite(const SpriteRenderer& renderer, const View& view);
  void CopyPart(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& part,
                const Quad& quad);
  void DrawTiles(SDL_Texture* texture, const Sprite& sprite, SDL_FPoint tile, SDL_FPoint pivot,
                 const Quad& quad);
  void DrawParticles(const ParticleSystem& system, const View& view);

  SDL_Renderer* renderer_;
  SpriteTextures& sprites_;
  TexturePtr particle_;
  std::vector<SpriteRenderer*> spriteRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace engine::sdl
