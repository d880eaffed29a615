// Versions of the SDL libraries the window runs on.
#pragma once

#include <string>

namespace engine::sdl {

// "SDL 2.26.5, SDL_ttf 2.20.1, SDL_image 2.6.3, SDL_mixer 2.6.2" (the linked versions).
std::string LibraryVersions();

}  // namespace engine::sdl
