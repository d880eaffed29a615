/*
 * Turns a pointer movement in pixels into a camera shift in world units, then limits the camera's
 * centre so that the edges of the view stay within the bounds.
 */
#include "battle/field/DragCamera.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"

void DragCamera::Awake() {
  if (engine::Camera* camera = engine::Camera::main())
    MeasureScreen(*camera);
}

void DragCamera::MeasureScreen(const engine::Camera& camera) {
  halfScreenHeight_ = camera.orthographicSize();
  halfScreenWidth_ = camera.aspect() * halfScreenHeight_;
}

void DragCamera::OnDrag(engine::PointerEventData& data) {
  Pan(data.delta);
}

void DragCamera::Pan(engine::Vector2 pointerDelta) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  MeasureScreen(*camera);
  const float unitsPerPixel = camera->orthographicSize() / camera->pixelHeight() * 2;
  // Negated so that the field follows the pointer. With a half height of 5 on 1000 pixels, a drag
  // of 100 to the right moves the camera 1 unit left.
  engine::Vector2 d{-pointerDelta.x * unitsPerPixel, -pointerDelta.y * unitsPerPixel};
  if (isFixedY)
    d.y = 0.0f;
  engine::Transform& view = camera->gameObject().transform();
  engine::Vector3 p = view.position();
  p.x = Clamp(p.x + d.x, MinX, MaxX, halfScreenWidth_);
  p.y = Clamp(p.y + d.y, MinY, MaxY, halfScreenHeight_);
  view.SetPosition(p);
}

float DragCamera::Clamp(float value, std::optional<float> min, std::optional<float> max,
                        float half) {
  if (min)
    value = std::max(value, *min + half);
  // Applied last, so the maximum wins when the view is wider than the bounds.
  if (max)
    value = std::min(value, *max - half);
  return value;
}
