/*
 * Feeds the engine a clock and input that depend only on configured values and a script.
 * NextFrameDelta advances virtual time, and PollEvents counts the frame, reports the screen and
 * runs the actions stored for exactly that frame number. The pointer, key and quit helpers are all
 * actions stored through At.
 */
#include "platform/headless/HeadlessPlatform.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(double frameSeconds, int width, int height)
    : frameSeconds_(frameSeconds), width_(width), height_(height) {}

double HeadlessPlatform::NextFrameDelta() {
  // A pending stall lands in one frame: 2 s at 1/60 gives about 2.017 once, then 1/60 again.
  double delta = frameSeconds_ + pendingRealtime_;
  pendingRealtime_ = 0.0;
  realtime_ += delta;
  return delta;
}

bool HeadlessPlatform::PollEvents(Input& input, Screen& screen) {
  // Counted before the lookup, so the first poll is frame 1. An action added for a frame already
  // polled never runs.
  ++frame_;
  screen.width = width_;
  screen.height = height_;
  screen.safeArea = Rect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
  auto [first, last] = script_.equal_range(frame_);
  for (auto it = first; it != last; ++it) it->second(input);
  script_.erase(first, last);
  // Read after the actions, so a quit scheduled for this frame takes effect in this same poll.
  return !quit_;
}

void HeadlessPlatform::Render(Engine& engine) {
  ++rendered_;
  if (renderHook_) renderHook_(engine);
}

void HeadlessPlatform::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void HeadlessPlatform::At(std::int64_t frame, std::function<void(Input&)> action) {
  script_.emplace(frame, std::move(action));
}

void HeadlessPlatform::PointerDown(std::int64_t frame, Vector2 position) {
  At(frame, [position](Input& in) {
    in.FeedPointerButton(0, true, position);
    in.FeedTouch(0, TouchPhase::Began, position);
  });
}

void HeadlessPlatform::PointerMove(std::int64_t frame, Vector2 position) {
  At(frame, [position](Input& in) {
    in.FeedPointerMove(position);
    in.FeedTouch(0, TouchPhase::Moved, position);
  });
}

void HeadlessPlatform::PointerUp(std::int64_t frame, Vector2 position) {
  At(frame, [position](Input& in) {
    in.FeedPointerButton(0, false, position);
    in.FeedTouch(0, TouchPhase::Ended, position);
  });
}

void HeadlessPlatform::Key(std::int64_t frame, KeyCode key, bool down) {
  At(frame, [key, down](Input& in) { in.FeedKey(key, down); });
}

void HeadlessPlatform::RequestQuit(std::int64_t frame) {
  At(frame, [this](Input&) { quit_ = true; });
}

}  // namespace engine
