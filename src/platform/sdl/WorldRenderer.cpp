#include "platform/sdl/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/sdl/SpriteTextures.h"

namespace engine::sdl {

namespace {

constexpr int kParticlePixels = 32;

std::uint8_t Byte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(texture, Byte(color.a));
}

// A white disc whose edge fades out.
TexturePtr MakeParticleTexture(SDL_Renderer* renderer) {
  std::vector<std::uint32_t> pixels(kParticlePixels * kParticlePixels);
  const float radius = kParticlePixels / 2.0f;
  for (int y = 0; y < kParticlePixels; ++y)
    for (int x = 0; x < kParticlePixels; ++x) {
      float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius) / radius;
      float t = mathf::Clamp01((1.0f - d) / 0.5f);
      float alpha = t * t * (3.0f - 2.0f * t);
      pixels[static_cast<std::size_t>(y) * kParticlePixels + x] = 0xffffff00u | Byte(alpha);
    }
  TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                       kParticlePixels, kParticlePixels));
  if (!texture)
    ThrowSdlError("cannot make the particle texture");
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kParticlePixels * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

template <class Fn>
void ForEachActiveObject(GameObject& object, Fn&& fn) {
  if (!object.activeSelf())
    return;
  fn(object);
  for (GameObject* child : object.children())
    ForEachActiveObject(*child, fn);
}

}  // namespace

// The camera's world rect on the target, in SDL's pixels (origin top-left, y down).
struct WorldRenderer::View {
  Rect world;
  float pixelsPerUnit;
  int height;

  SDL_FPoint ToScreen(Vector2 p) const {
    return {(p.x - world.x) * pixelsPerUnit,
            static_cast<float>(height) - (p.y - world.y) * pixelsPerUnit};
  }
};

WorldRenderer::WorldRenderer(SDL_Renderer* renderer, SpriteTextures& sprites)
    : renderer_(renderer), sprites_(sprites), particle_(MakeParticleTexture(renderer)) {}

void WorldRenderer::Draw(Engine& engine, int width, int height) {
  Camera* camera = Camera::main();
  if (!camera || width <= 0 || height <= 0)
    return;
  Rect world = camera->viewRect();
  if (world.height <= 0.0f)
    return;
  View view{world, static_cast<float>(height) / world.height, height};
  Collect(engine);
  for (const SpriteRenderer* sprite : spriteRenderers_)
    DrawSprite(*sprite, view);
  for (const ParticleSystem* system : particleSystems_)
    DrawParticles(*system, view);
}

void WorldRenderer::Collect(Engine& engine) {
  spriteRenderers_.clear();
  particleSystems_.clear();
  engine.scenes().ForEachScene([this](Scene& scene) {
    for (GameObject* root : scene.roots())
      ForEachActiveObject(*root, [this](GameObject& object) {
        for (const auto& component : object.components()) {
          if (!component->enabled())
            continue;
          if (auto* sprite = dynamic_cast<SpriteRenderer*>(component.get()))
            spriteRenderers_.push_back(sprite);
          else if (auto* particles = dynamic_cast<ParticleSystem*>(component.get()))
            particleSystems_.push_back(particles);
        }
      });
  });
  std::stable_sort(spriteRenderers_.begin(), spriteRenderers_.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) {
                     return a->sortingOrder() < b->sortingOrder();
                   });
}

void WorldRenderer::DrawSprite(const SpriteRenderer& renderer, const View& view) {
  SDL_Texture* texture = sprites_.Get(renderer.sprite());
  if (!texture)
    return;
  const Sprite& sprite = *renderer.sprite();
  const Transform& transform = renderer.transform();
  Vector3 scale = transform.lossyScale();
  bool flipX = renderer.flipX() != (scale.x < 0.0f);
  bool flipY = renderer.flipY() != (scale.y < 0.0f);
  Vector2 size = sprite.worldSize();
  float w = size.x * std::fabs(scale.x) * view.pixelsPerUnit;
  float h = size.y * std::fabs(scale.y) * view.pixelsPerUnit;
  if (w <= 0.0f || h <= 0.0f)
    return;
  // A flip mirrors the picture about its pivot.
  float pivotX = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
  float pivotFromTop = flipY ? sprite.pivot.y : 1.0f - sprite.pivot.y;
  SDL_FPoint at = view.ToScreen(transform.position());
  SDL_FRect target{at.x - pivotX * w, at.y - pivotFromTop * h, w, h};
  SDL_FPoint centre{pivotX * w, pivotFromTop * h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  Tint(texture, renderer.color());
  // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
  SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -transform.rotationZ(), &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

void WorldRenderer::DrawParticles(const ParticleSystem& system, const View& view) {
  for (const Particle& particle : system.particles()) {
    float size = particle.size * view.pixelsPerUnit;
    if (size <= 0.0f || particle.color.a <= 0.0f)
      continue;
    SDL_FPoint at = view.ToScreen(particle.position);
    SDL_FRect target{at.x - size / 2.0f, at.y - size / 2.0f, size, size};
    Tint(particle_.get(), particle.color);
    SDL_RenderCopyF(renderer_, particle_.get(), nullptr, &target);
  }
}

}  // namespace engine::sdl
