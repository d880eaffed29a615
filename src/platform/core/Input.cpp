/*
 * Collects what the platform feeds between frames into per-frame state that the game polls.
 * BeginFrame must run before the frame's feeds: it clears the one-frame edges, wheel and text, and
 * keeps held buttons, held keys and live touches. The Feed methods then derive edges by comparing
 * each event with the held state.
 */
#include "platform/core/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

Input& Input::Get() { return Engine::Current().input(); }

namespace {
// Returns -1 with fewer than two touches; real distances are never negative, so PinchDelta can
// test the sign.
float Distance(const std::vector<Touch>& touches) {
  return touches.size() >= 2 ? Vector2::Distance(touches[0].position, touches[1].position) : -1.0f;
}
}  // namespace

float Input::PinchDelta() const {
  if (pinchDistance_ < 0.0f || previousPinchDistance_ < 0.0f) return 0.0f;
  return pinchDistance_ - previousPinchDistance_;
}

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  keysDown_.fill(false);
  keysUp_.fill(false);
  scroll_ = 0.0f;
  text_.clear();
  // Ended touches stay listed for the frame in which they ended and go here, before the pinch
  // distance is measured again.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Both distances start equal, so a frame without touch events reports no pinch.
  previousPinchDistance_ = Distance(touches_);
  pinchDistance_ = previousPinchDistance_;
}

void Input::FeedPointerMove(Vector2 position) { mousePosition_ = position; }

void Input::FeedPointerButton(int button, bool down, Vector2 position) {
  mousePosition_ = position;
  if (!Valid(button)) return;
  // Only a change of state makes an edge, so repeated downs give one. Press and release within one
  // frame set both edges.
  if (down && !held_[button]) down_[button] = true;
  if (!down && held_[button]) up_[button] = true;
  held_[button] = down;
}

// Skips finished touches, so a finger id reused in the same frame gets a new entry.
Touch* Input::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
  Touch* t = FindTouch(fingerId);
  if (!t) {
    if (phase != TouchPhase::Began) return;
    touches_.push_back({fingerId, position, {}, TouchPhase::Began});
    // A new second finger starts a pinch from its own distance.
    if (touches_.size() == 2) previousPinchDistance_ = Distance(touches_);
  } else {
    // Adds up over several moves in a frame: 3 then 4 pixels give 7.
    t->deltaPosition += position - t->position;
    t->position = position;
    if (phase == TouchPhase::Moved && t->phase == TouchPhase::Began) {
      // stays Began for this frame
    } else {
      t->phase = phase == TouchPhase::Began ? TouchPhase::Moved : phase;
    }
  }
  pinchDistance_ = Distance(touches_);
}

void Input::FeedKey(KeyCode key, bool down) {
  std::size_t i = Index(key);
  if (down && !keys_[i]) keysDown_[i] = true;
  if (!down && keys_[i]) keysUp_[i] = true;
  keys_[i] = down;
}

}  // namespace engine
