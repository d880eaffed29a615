/*
 * Turns pinch and wheel input into one pixel distance and rescales the main camera's orthographic
 * size by it, within limits worked out afresh for each change.
 */
#include "battle/field/Zoom.h"

#include <algorithm>

#include "battle/field/DragCamera.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/ui/UiSystem.h"

void Zoom::Update() {
  const engine::Input& input = engine::Input::Get();
  const bool pinching = input.touchCount() == 2;
  SetUiEnabled(!pinching);
  if (pinching)
    ApplyPinch(TwoTouchPinch());
  if (input.mouseScrollDelta() != 0.0f)
    ApplyPinch(input.mouseScrollDelta() * WHEEL_STEP_PIXELS);
}

void Zoom::ApplyPinch(float pinchPixels) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  const float size = camera->orthographicSize();
  // Orthographic size is half the view height, hence the 2: at size 10 on 800 pixels, a pinch of
  // 40 gives 9.
  const float next = size - pinchPixels * size / camera->pixelHeight() * 2;
  // The inner max keeps the upper limit from falling below minSize when the bounds are very
  // narrow; std::clamp is undefined for a reversed range.
  camera->SetOrthographicSize(std::clamp(next, minSize, std::max(minSize, MaxSizeNow())));
}

float Zoom::MaxSizeNow() const {
  engine::Camera* camera = engine::Camera::main();
  if (!bounds || !camera)
    return maxSize;
  const std::optional<float> fit = bounds->MaxOrthographicSize(*camera);
  return fit ? std::min(maxSize, *fit) : maxSize;
}

float Zoom::TwoTouchPinch() {
  const engine::Input& input = engine::Input::Get();
  const engine::Touch& a = input.GetTouch(0);
  const engine::Touch& b = input.GetTouch(1);
  // Subtracting each finger's delta restores its previous position, so spreading gives a positive
  // result and zooms in.
  const float previous =
      engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
  const float current = engine::Vector2::Distance(a.position, b.position);
  return current - previous;
}

void Zoom::SetUiEnabled(bool enabled) {
  if (engine::UiSystem* ui = engine::UiSystem::Find())
    ui->SetEnabled(enabled);
}
