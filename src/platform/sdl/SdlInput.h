// Turns SDL's events into the engine's input: the mouse as pointer and as touch 0, fingers as
// further touches, the wheel as scroll, keys and typed text. Positions become drawable pixels
// with the origin at the bottom-left corner.
#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Input.h"

union SDL_Event;

namespace engine::sdl {

// The engine's key for an SDL scancode (KeyCode::Unknown for keys the game does not use).
KeyCode KeyFromScancode(int scancode);

class SdlInput {
 public:
  // Fingers get touch ids from here on; 0 is the mouse.
  static constexpr int kFirstFingerId = 1;

  // The window's size in points and the drawable's in pixels, to convert positions.
  void SetWindowSize(int pointsWidth, int pointsHeight, int pixelWidth, int pixelHeight);
  // Feeds `event` into `input` when it is an input event.
  void Handle(const SDL_Event& event, Input& input);

 private:
  Vector2 FromPoints(float x, float y) const;
  Vector2 FromNormalized(float x, float y) const;
  void HandleMouseButton(const SDL_Event& event, Input& input);
  void HandleFinger(const SDL_Event& event, Input& input);
  int FingerId(std::int64_t sdlFinger, bool begin);

  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  int pixelWidth_ = 1;
  int pixelHeight_ = 1;
  bool mouseTouching_ = false;
  std::map<std::int64_t, int> fingers_;
};

}  // namespace engine::sdl
