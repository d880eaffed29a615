// Pointer, touch and key input of the current frame, fed by the platform between frames.
// Screen positions are in pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class KeyCode {
  Unknown,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Delete,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F1,
  F11,
  LeftShift,
  LeftControl,
  A,
  D,
  S,
  W,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;

  static Input& Get();

  Vector2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
  bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
  bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
  // Wheel movement this frame; positive away from the user. The desktop's pinch.
  float mouseScrollDelta() const { return scroll_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  // Change this frame of the distance between the first two touches, in pixels (0 without two).
  float PinchDelta() const;

  bool GetKey(KeyCode key) const { return keys_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return keysDown_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return keysUp_[Index(key)]; }
  // Text typed this frame (UTF-8), for input fields.
  const std::string& textInput() const { return text_; }

  // Called by the engine at the start of each frame, before the platform feeds events.
  void BeginFrame();
  void FeedPointerMove(Vector2 position);
  void FeedPointerButton(int button, bool down, Vector2 position);
  void FeedScroll(float delta) { scroll_ += delta; }
  void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
  void FeedKey(KeyCode key, bool down);
  void FeedText(const std::string& utf8) { text_ += utf8; }

 private:
  static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  Touch* FindTouch(int fingerId);

  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  Vector2 mousePosition_;
  std::array<bool, kMouseButtons> held_{};
  std::array<bool, kMouseButtons> down_{};
  std::array<bool, kMouseButtons> up_{};
  float scroll_ = 0.0f;
  std::vector<Touch> touches_;
  float previousPinchDistance_ = -1.0f;
  float pinchDistance_ = -1.0f;
  std::array<bool, kKeys> keys_{};
  std::array<bool, kKeys> keysDown_{};
  std::array<bool, kKeys> keysUp_{};
  std::string text_;
};

}  // namespace engine
