// The platform without a window: virtual clocks, scripted input and a renderer that draws nothing.
// Tests and `siege sim` run the same loop as the window on it, as fast as the CPU allows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class HeadlessPlatform : public IPlatform {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit HeadlessPlatform(double frameSeconds = kFrameSeconds, int width = 1280,
                            int height = 720);

  bool headless() const override { return true; }
  double NextFrameDelta() override;
  double Realtime() override { return realtime_; }
  bool PollEvents(Input& input, Screen& screen) override;
  void Render(Engine& engine) override;

  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }
  void SetScreenSize(int width, int height);
  // Lets virtual real time run ahead, as when the device stalls (game time is capped per frame).
  void AdvanceRealtime(double seconds) { pendingRealtime_ += seconds; }

  // Scripted input: the action runs while the events of frame `frame` (1-based) are polled.
  void At(std::int64_t frame, std::function<void(Input&)> action);
  // Pointer helpers in screen pixels, scheduled at a frame.
  void PointerDown(std::int64_t frame, Vector2 position);
  void PointerMove(std::int64_t frame, Vector2 position);
  void PointerUp(std::int64_t frame, Vector2 position);
  void Key(std::int64_t frame, KeyCode key, bool down);
  void RequestQuit(std::int64_t frame);

  std::int64_t framesPolled() const { return frame_; }
  std::int64_t framesRendered() const { return rendered_; }
  // Called on every Render (tests look at the scene as it would be drawn).
  void OnRender(std::function<void(Engine&)> hook) { renderHook_ = std::move(hook); }

 private:
  double frameSeconds_;
  double realtime_ = 0.0;
  double pendingRealtime_ = 0.0;
  int width_;
  int height_;
  bool quit_ = false;
  std::int64_t frame_ = 0;
  std::int64_t rendered_ = 0;
  std::multimap<std::int64_t, std::function<void(Input&)>> script_;
  std::function<void(Engine&)> renderHook_;
};

}  // namespace engine
