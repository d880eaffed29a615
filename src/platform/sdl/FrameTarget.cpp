/*
 * Draws each frame into a texture matching the window's drawable size, then copies it to the
 * window. Begin must come before the drawing and Present after it; the texture keeps its pixels,
 * which SavePng reads back.
 */
#include "platform/sdl/FrameTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::sdl {

namespace {

std::uint8_t Byte(float channel) {
  // Rounds to nearest after clamping: 0.5 gives 128, and 1.2 gives 255.
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void FrameTarget::FitOutput() {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
    ThrowSdlError("cannot read the window's drawable size");
  // A texture cannot have a zero side, which an output without area would ask for.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (texture_ && width == width_ && height == height_)
    return;
  texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   width, height));
  if (!texture_)
    ThrowSdlError(fmt::format("cannot make a {}x{} frame texture", width, height));
  width_ = width;
  height_ = height;
  // The new texture holds no drawn frame yet, so SavePng refuses until the next Present.
  presented_ = false;
}

void FrameTarget::Begin(Color background) {
  // With a texture as target, SDL would report that texture's size, so the window must be the
  // target while FitOutput measures.
  SDL_SetRenderTarget(renderer_, nullptr);
  FitOutput();
  SDL_SetRenderTarget(renderer_, texture_.get());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The background's alpha is ignored; the frame starts opaque.
  SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b),
                         255);
  SDL_RenderClear(renderer_);
}

void FrameTarget::Present() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  presented_ = true;
}

void FrameTarget::SavePng(const std::string& path) const {
  if (!presented_)
    throw std::logic_error(fmt::format("no frame to save as '{}': nothing was drawn yet", path));
  // The surface has the same pixel format as the read below, so the pixels land in it directly.
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface)
    ThrowSdlError("cannot make the screenshot surface");
  SDL_SetRenderTarget(renderer_, texture_.get());
  int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                  surface->pitch);
  // Reset before the result is checked, so a failed read does not leave the texture as target.
  SDL_SetRenderTarget(renderer_, nullptr);
  if (read != 0)
    ThrowSdlError(fmt::format("cannot read the frame for '{}'", path));
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
    throw std::runtime_error(
        fmt::format("cannot write the screenshot '{}': {}", path, IMG_GetError()));
}

}  // namespace engine::sdl
