// The texture each frame is drawn into before it goes to the window, so the last presented frame
// can be read back at any time (screenshots), whatever the renderer does with its back buffer.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

class FrameTarget {
 public:
  explicit FrameTarget(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Starts drawing a frame of the window's drawable size, cleared to `background`.
  void Begin(Color background);
  // Shows the frame in the window.
  void Present();
  // Writes the last presented frame as a PNG; throws naming the path when it cannot.
  void SavePng(const std::string& path) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool hasFrame() const { return presented_; }

 private:
  void FitOutput();

  SDL_Renderer* renderer_;
  TexturePtr texture_;
  int width_ = 0;
  int height_ = 0;
  bool presented_ = false;
};

}  // namespace engine::sdl
