/*
 * Translates SDL events into calls on Input, one event at a time. Handle picks the path by event
 * type and passes mouse buttons and fingers to their own methods. Positions go through FromPoints
 * or FromNormalized, so SetWindowSize has to run before the first event and after each resize.
 * Between events the class remembers whether the left button holds touch 0 and which touch id
 * belongs to each finger that is down.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

KeyCode KeyFromScancode(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_F1:
      return KeyCode::F1;
    case SDL_SCANCODE_F11:
      return KeyCode::F11;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_A:
      return KeyCode::A;
    case SDL_SCANCODE_D:
      return KeyCode::D;
    case SDL_SCANCODE_S:
      return KeyCode::S;
    case SDL_SCANCODE_W:
      return KeyCode::W;
    default:
      return KeyCode::Unknown;
  }
}

namespace {

// SDL's left, middle and right buttons as the engine's 0, 2 and 1; -1 for others.
int ButtonIndex(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// The clamp to 1 pixel and the fallback scale of 1 keep a zero-sized window from dividing by zero.
// A window of 1280x720 points with a 2560x1440 drawable gives a scale of 2 on both axes.
void SdlInput::SetWindowSize(int pointsWidth, int pointsHeight, int pixelWidth, int pixelHeight) {
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
  scaleX_ = pointsWidth > 0 ? static_cast<float>(pixelWidth_) / pointsWidth : 1.0f;
  scaleY_ = pointsHeight > 0 ? static_cast<float>(pixelHeight_) / pointsHeight : 1.0f;
}

// SDL counts y down from the top, hence the subtraction: with scale 2 and 1440 pixels of height,
// point (100, 20) becomes (200, 1400).
Vector2 SdlInput::FromPoints(float x, float y) const {
  return {x * scaleX_, static_cast<float>(pixelHeight_) - y * scaleY_};
}

// Finger positions arrive as fractions of the window, so the point scales play no part: y 0.25 on
// a drawable 1440 pixels high becomes 1080.
Vector2 SdlInput::FromNormalized(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

void SdlInput::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID)
        return;  // a finger, already fed as a touch
      Vector2 p =
          FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      input.FeedPointerMove(p);
      // Touch 0 moves only while the left button is held; a hovering mouse is a pointer but no
      // touch.
      if (mouseTouching_)
        input.FeedTouch(0, TouchPhase::Moved, p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event, input);
      return;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID)
        return;
      // A flipped wheel reports its values with the opposite sign, so negating them makes both
      // directions read alike.
      input.FeedScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                       : event.wheel.preciseY);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event, input);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key feeds one press and later one release.
      if (event.key.repeat)
        return;
      if (KeyCode key = KeyFromScancode(event.key.keysym.scancode); key != KeyCode::Unknown)
        input.FeedKey(key, event.type == SDL_KEYDOWN);
      return;
    case SDL_TEXTINPUT:
      input.FeedText(event.text.text);
      return;
    default:
      return;
  }
}

void SdlInput::HandleMouseButton(const SDL_Event& event, Input& input) {
  if (event.button.which == SDL_TOUCH_MOUSEID)
    return;
  int button = ButtonIndex(event.button.button);
  if (button < 0)
    return;
  bool down = event.type == SDL_MOUSEBUTTONDOWN;
  Vector2 p = FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
  input.FeedPointerButton(button, down, p);
  // Only the left button drives touch 0, and only when its state changes: a release without a
  // press before it feeds no Ended, and a second press no second Began.
  if (button != 0 || down == mouseTouching_)
    return;
  mouseTouching_ = down;
  input.FeedTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
}

void SdlInput::HandleFinger(const SDL_Event& event, Input& input) {
  bool begin = event.type == SDL_FINGERDOWN;
  // Negative for a finger that moves or lifts without having gone down here; such events are
  // dropped.
  int id = FingerId(event.tfinger.fingerId, begin);
  if (id < 0)
    return;
  Vector2 p = FromNormalized(event.tfinger.x, event.tfinger.y);
  if (event.type == SDL_FINGERUP) {
    // Frees the touch id for the next finger; the Ended below still uses the copy in id.
    fingers_.erase(event.tfinger.fingerId);
    input.FeedTouch(id, TouchPhase::Ended, p);
  } else {
    input.FeedTouch(id, begin ? TouchPhase::Began : TouchPhase::Moved, p);
  }
}

// The touch id of a finger: the smallest free one from kFirstFingerId when it goes down.
int SdlInput::FingerId(std::int64_t sdlFinger, bool begin) {
  // A finger already in the map keeps its id for as long as it stays down.
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end())
    return it->second;
  if (!begin)
    return -1;
  auto taken = [this](int id) {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& finger) { return finger.second == id; });
  };
  // With fingers on ids 1 and 2, lifting the first frees 1 and the next finger gets 1, not 3. The
  // search ends because the map is finite.
  int id = kFirstFingerId;
  while (taken(id))
    ++id;
  fingers_.emplace(sdlFinger, id);
  return id;
}

}  // namespace engine::sdl
