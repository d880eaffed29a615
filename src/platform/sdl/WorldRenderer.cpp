/*
 * Draws the scenes through the main camera, sprites first and particles on top. Draw builds a View
 * that maps world positions to target pixels, Collect refills the two component lists, and each
 * entry is then drawn on its own. DrawSprite works out one upright rectangle with pivot, angle and
 * flips; CopyPart draws it whole, or DrawTiles cuts it into tiles that all turn about the same
 * pivot. Particles share one soft disc texture, tinted and scaled for each of them.
 */
#include "platform/sdl/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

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

// The tint is state kept on the texture, and a texture can serve many draws, so it has to be set
// before each copy.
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
      // Distance of the pixel's centre from the disc's centre, 0 in the middle and 1 at the rim.
      float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius) / radius;
      // Solid up to half the radius, then falling to 0 at the rim: a distance of 0.75 gives t =
      // 0.5. The corners lie beyond 1 and clamp to 0.
      float t = mathf::Clamp01((1.0f - d) / 0.5f);
      // Smoothstep, so the fade starts and ends without a visible edge.
      float alpha = t * t * (3.0f - 2.0f * t);
      // In RGBA8888 alpha is the lowest byte of the 32-bit value, so this is white with varying
      // alpha.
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

// An inactive object hides its whole subtree. Parents come before their children, which gives the
// tree order that sorting later preserves. `fn` is passed down as an lvalue, so one callable
// serves the entire walk.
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

  // With a world rect from (-8, -5), 10 units high, on a target 600 high, a unit is 60 pixels and
  // the world's origin lands at (480, 300).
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
  // The scale comes from the height alone and serves both axes, so pictures keep their
  // proportions; `width` is only checked.
  View view{world, static_cast<float>(height) / world.height, height};
  Collect(engine);
  for (const SpriteRenderer* sprite : spriteRenderers_)
    DrawSprite(*sprite, view);
  for (const ParticleSystem* system : particleSystems_)
    DrawParticles(*system, view);
}

// The lists hold plain pointers to components owned elsewhere, so they are rebuilt on every Draw
// and mean nothing between frames.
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
  // Must be stable: sprites with equal sorting order keep the order of the walk. Particle systems
  // aren't sorted.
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
  // A negative scale mirrors too, and two mirrors cancel out: flipX with a scale of -2 draws
  // unflipped, at twice the size.
  bool flipX = renderer.flipX() != (scale.x < 0.0f);
  bool flipY = renderer.flipY() != (scale.y < 0.0f);
  Rect local = renderer.localRect();
  float w = local.width * std::fabs(scale.x) * view.pixelsPerUnit;
  float h = local.height * std::fabs(scale.y) * view.pixelsPerUnit;
  if (w <= 0.0f || h <= 0.0f)
    return;
  // A flip mirrors the picture about its pivot.
  float pivotX = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
  // Measured downwards as SDL does: a pivot.y of 0.25 lies 0.75 from the top, or 0.25 when
  // flipped.
  float pivotFromTop = flipY ? sprite.pivot.y : 1.0f - sprite.pivot.y;
  SDL_FPoint at = view.ToScreen(transform.position());
  // Shifts the rectangle so that its pivot falls on the object's position.
  Quad quad{{at.x - pivotX * w, at.y - pivotFromTop * h, w, h},
            at,
            -transform.rotationZ(),  // ours turn counter-clockwise with y up, SDL's clockwise
            (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0)};
  Tint(texture, renderer.color());
  // Every other draw mode stretches the whole picture over the rectangle.
  if (renderer.drawMode() != SpriteDrawMode::Tiled) {
    CopyPart(texture, nullptr, quad.target, quad);
    return;
  }
  Vector2 tile = sprite.worldSize();
  DrawTiles(texture, sprite,
            {tile.x * std::fabs(scale.x) * view.pixelsPerUnit,
             tile.y * std::fabs(scale.y) * view.pixelsPerUnit},
            {pivotX, pivotFromTop}, quad);
}

void WorldRenderer::CopyPart(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& part,
                             const Quad& quad) {
  // SDL takes the turning point relative to the part's own corner. Subtracting that corner makes
  // all tiles turn about the sprite's pivot, as one piece.
  SDL_FPoint centre{quad.pivot.x - part.x, quad.pivot.y - part.y};
  SDL_RenderCopyExF(renderer_, texture, source, &part, quad.angle, &centre,
                    static_cast<SDL_RendererFlip>(quad.flip));
}

// The grid of tiles is placed so that one tile sits where a single picture would, its pivot on
// the object's; the tiles at the edges are cut to the drawn rectangle.
void WorldRenderer::DrawTiles(SDL_Texture* texture, const Sprite& sprite, SDL_FPoint tile,
                              SDL_FPoint pivot, const Quad& quad) {
  // Tiles below a pixel would show nothing useful and make the loops very long.
  if (tile.x < 1.0f || tile.y < 1.0f)
    return;
  const SDL_FRect& target = quad.target;
  // Where the tile that shares the object's pivot begins: a target 100 wide with tiles of 30 and a
  // pivot of 0.5 gives 35.
  float originX = pivot.x * (target.w - tile.x);
  float originY = pivot.y * (target.h - tile.y);
  // Steps back by whole tiles to the one that covers the left edge: 35 - 2 * 30 = -25.
  float firstX = originX - std::ceil(originX / tile.x) * tile.x;
  float firstY = originY - std::ceil(originY / tile.y) * tile.y;
  const bool flipX = (quad.flip & SDL_FLIP_HORIZONTAL) != 0;
  const bool flipY = (quad.flip & SDL_FLIP_VERTICAL) != 0;
  for (float y = firstY; y < target.h; y += tile.y)
    for (float x = firstX; x < target.w; x += tile.x) {
      float left = std::max(x, 0.0f), right = std::min(x + tile.x, target.w);
      float top = std::max(y, 0.0f), bottom = std::min(y + tile.y, target.h);
      // Rounding in the running sums can leave a tile with no visible part.
      if (right <= left || bottom <= top)
        continue;
      // The visible part of the tile, in the picture's pixels (mirrored with the flips).
      float u0 = (left - x) / tile.x, u1 = (right - x) / tile.x;
      // Fractions of the tile that remain after the cut: the tile at -25 keeps its last 5 of 30
      // pixels, u from 0.83 to 1.
      float v0 = (top - y) / tile.y, v1 = (bottom - y) / tile.y;
      // SDL mirrors only within the source rect, so the cut has to be taken from the opposite end:
      // 0.83 to 1 becomes 0 to 0.17.
      if (flipX)
        std::tie(u0, u1) = std::pair{1.0f - u1, 1.0f - u0};
      if (flipY)
        std::tie(v0, v1) = std::pair{1.0f - v1, 1.0f - v0};
      SDL_Rect source{static_cast<int>(std::lround(u0 * sprite.width)),
                      static_cast<int>(std::lround(v0 * sprite.height)), 0, 0};
      // Derived from the rounded end rather than a rounded width, so neighbouring cuts agree on
      // their border. A thin cut can round to nothing, hence at least 1.
      source.w = std::max(1, static_cast<int>(std::lround(u1 * sprite.width)) - source.x);
      source.h = std::max(1, static_cast<int>(std::lround(v1 * sprite.height)) - source.y);
      CopyPart(texture, &source, {target.x + left, target.y + top, right - left, bottom - top},
               quad);
    }
}

void WorldRenderer::DrawParticles(const ParticleSystem& system, const View& view) {
  for (const Particle& particle : system.particles()) {
    float size = particle.size * view.pixelsPerUnit;
    if (size <= 0.0f || particle.color.a <= 0.0f)
      continue;
    SDL_FPoint at = view.ToScreen(particle.position);
    // The particle's position is the centre of its square.
    SDL_FRect target{at.x - size / 2.0f, at.y - size / 2.0f, size, size};
    Tint(particle_.get(), particle.color);
    SDL_RenderCopyF(renderer_, particle_.get(), nullptr, &target);
  }
}

}  // namespace engine::sdl
