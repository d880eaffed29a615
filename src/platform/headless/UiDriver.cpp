/*
 * Turns gestures into pointer events scheduled for the next frame and runs that frame at once, so
 * the input has been polled when a call returns. A path is resolved to a screen point once, before
 * the press; the later steps keep to that point even if the node moves.
 */
#include "platform/headless/UiDriver.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine {

RectTransform& UiDriver::Node(std::string_view path) {
  GameObject* object = engine_.scenes().activeScene().Find(path);
  if (!object)
    object = engine_.scenes().persistentScene().Find(path);
  // The persistent scene is searched only when the active one has no object at the path, not when
  // that object lacks a RectTransform.
  RectTransform* rt = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rt)
    throw std::out_of_range("no UI node at path: " + std::string(path));
  return *rt;
}

Vector2 UiDriver::CenterOf(std::string_view path) {
  RectTransform& rt = Node(path);
  if (UiSystem* ui = engine_.FindSystem<UiSystem>())
    ui->Settle();
  auto corners = rt.worldCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

std::int64_t UiDriver::NextFrame() const {
  return platform_.framesPolled() + 1;
}

void UiDriver::Down(Vector2 at) {
  platform_.PointerDown(NextFrame(), at);
  engine_.RunFrame();
}

void UiDriver::Up(Vector2 at) {
  platform_.PointerUp(NextFrame(), at);
  engine_.RunFrame();
}

void UiDriver::Wait(int frames) {
  for (int i = 0; i < frames; ++i)
    engine_.RunFrame();
}

void UiDriver::Press(std::string_view path) {
  Click(CenterOf(path));
}

void UiDriver::Click(Vector2 screenPoint) {
  Down(screenPoint);
  Up(screenPoint);
}

void UiDriver::PressAndHold(std::string_view path, double seconds) {
  Vector2 at = CenterOf(path);
  Down(at);
  // Down already runs the first held frame: 0.5 s is 30 frames, one from Down and 29 from Wait.
  // The 1e-9 keeps a rounding error from adding a frame.
  auto frames = static_cast<int>(std::ceil(seconds / HeadlessPlatform::kFrameSeconds - 1e-9));
  Wait(std::max(0, frames - 1));
  Up(at);
}

void UiDriver::Drag(std::string_view path, Vector2 screenDelta, int frames) {
  if (frames < 1)
    throw std::invalid_argument("UiDriver::Drag: frames must be at least 1, got " +
                                std::to_string(frames));
  Vector2 start = CenterOf(path);
  Down(start);
  for (int i = 1; i <= frames; ++i) {
    // With 4 frames and a delta of 100 the offsets are 25, 50, 75 and 100, so the release adds no
    // movement.
    platform_.PointerMove(NextFrame(), start + screenDelta * (static_cast<float>(i) / frames));
    engine_.RunFrame();
  }
  Up(start + screenDelta);
}

}  // namespace engine
