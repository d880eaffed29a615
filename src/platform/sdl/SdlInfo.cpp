/*
 * Builds one line naming the SDL libraries with the versions loaded at run time, which can differ
 * from those of the headers the program was compiled against.
 */
#include "platform/sdl/SdlInfo.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

namespace engine::sdl {

namespace {
std::string Version(const char* name, const SDL_version& v) {
  return fmt::format("{} {}.{}.{}", name, v.major, v.minor, v.patch);
}
}  // namespace

std::string LibraryVersions() {
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  return fmt::format(
      "{}, {}, {}, {}", Version("SDL", sdl), Version("SDL_ttf", *TTF_Linked_Version()),
      Version("SDL_image", *IMG_Linked_Version()), Version("SDL_mixer", *Mix_Linked_Version()));
}

}  // namespace engine::sdl
