// Draws the world through the main camera: the sprite renderers of the active and persistent
// scenes by sorting order (then tree order), then the live particles.
#pragma once

#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace engine {
class Camera;
class Engine;
class ParticleSystem;
class SpriteRenderer;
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
  void Collect(Engine& engine);
  void DrawSprite(const SpriteRenderer& renderer, const View& view);
  void DrawParticles(const ParticleSystem& system, const View& view);

  SDL_Renderer* renderer_;
  SpriteTextures& sprites_;
  TexturePtr particle_;
  std::vector<SpriteRenderer*> spriteRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace engine::sdl
