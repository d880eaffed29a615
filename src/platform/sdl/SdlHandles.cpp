/*
 * Pairs each SDL handle type with the call that frees it, run by the unique_ptr aliases when they
 * let go of a non-null pointer, and turns SDL's last error into an exception.
 */
#include "platform/sdl/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace engine::sdl {

void SdlDeleter::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}
void SdlDeleter::operator()(SDL_Renderer* renderer) const {
  SDL_DestroyRenderer(renderer);
}
void SdlDeleter::operator()(SDL_Texture* texture) const {
  SDL_DestroyTexture(texture);
}
void SdlDeleter::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}
void SdlDeleter::operator()(TTF_Font* font) const {
  TTF_CloseFont(font);
}

void ThrowSdlError(std::string_view what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace engine::sdl
