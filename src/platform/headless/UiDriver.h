// Drives the UI of a headless run like a finger would: presses, holds and drags at the centre
// of a node found by path, by scheduling pointer events and running the frames. It only moves
// the pointer, so a covered or inactive node gets what a real press would give it.
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace engine {

class Engine;
class HeadlessPlatform;
class RectTransform;

class UiDriver {
 public:
  UiDriver(HeadlessPlatform& platform, Engine& engine) : platform_(platform), engine_(engine) {}

  // Screen centre of the node at `path` (active scene, then the persistent one); throws
  // std::out_of_range naming the path when there is no such UI node.
  Vector2 CenterOf(std::string_view path);

  // Down on one frame, up on the next, at the node's centre.
  void Press(std::string_view path);
  // Down, held for `seconds` of frames, then up.
  void PressAndHold(std::string_view path, double seconds);
  // Down at the centre, moved by `screenDelta` in `frames` equal steps, then up.
  void Drag(std::string_view path, Vector2 screenDelta, int frames);
  void Click(Vector2 screenPoint);
  // Runs `frames` frames.
  void Wait(int frames);

 private:
  RectTransform& Node(std::string_view path);
  std::int64_t NextFrame() const;
  void Down(Vector2 at);
  void Up(Vector2 at);

  HeadlessPlatform& platform_;
  Engine& engine_;
};

}  // namespace engine
