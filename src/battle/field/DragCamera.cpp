/*
 * Places the main camera for drags, for callers of MoveTo and after a zoom. Pan and MoveTo both
 * pass x through ClampX, which reads the camera's current size, while PlaceViewX skips the bounds.
 * measuredSize_ holds the size last measured, and LateUpdate compares it with the camera's to
 * notice a zoom. The HUD strip is kept in pixels and converted at each use, because its width in
 * world units grows with the orthographic size.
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
  measuredSize_ = camera.orthographicSize();
}

bool DragCamera::IsClear(float x, float half, float inset) const {
  // With the camera at 0, half 10 and inset 2, points above -10 and up to 8 are clear. The right
  // limit is included because LateUpdate places the point exactly on it.
  return keepClearX && *keepClearX > x - half && *keepClearX <= x + half - inset;
}

float DragCamera::RightInset(const engine::Camera& camera) const {
  return RightInset(camera, camera.orthographicSize());
}

float DragCamera::RightInset(const engine::Camera& camera, float orthographicSize) const {
  if (camera.pixelHeight() <= 0)
    return 0.0f;
  // 108 pixels at size 5 and pixel height 1080 cover 1 world unit.
  return rightInsetPixels * orthographicSize / camera.pixelHeight() * 2;
}

// Only a zoom moves the camera here, so a battle nobody zooms keeps its camera where it is.
void DragCamera::LateUpdate() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || camera->orthographicSize() == measuredSize_)
    return;
  engine::Transform& view = camera->gameObject().transform();
  float x = view.position().x;
  // Judged with the size from before the zoom, so this has to come before MeasureScreen overwrites
  // measuredSize_.
  const bool wasClear =
      IsClear(x, camera->aspect() * measuredSize_, RightInset(*camera, measuredSize_));
  if (zoomAnchorY && measuredSize_ > 0.0f) {
    engine::Vector3 p = view.position();
    // Scales the camera's distance to the anchor with the zoom: anchor -4, y 0 and size 5 to 10
    // give y 4, so the anchor stays at 0.8 of the half view below the centre.
    p.y = *zoomAnchorY + (p.y - *zoomAnchorY) * camera->orthographicSize() / measuredSize_;
    view.SetPosition(p);
  }
  MeasureScreen(*camera);
  const float inset = RightInset(*camera);
  // Puts the point at the strip's edge: keepClearX 9, inset 2 and half 8 give x 3. MoveTo may
  // still shift it to respect the bounds.
  if (wasClear && !IsClear(x, halfScreenWidth_, inset))
    x = *keepClearX + inset - halfScreenWidth_;
  MoveTo(x);
}

void DragCamera::OnDrag(engine::PointerEventData& data) {
  // CarrierFollow compares this count to notice that the player has taken over the camera.
  ++dragCount_;
  Pan(data.delta);
}

void DragCamera::Pan(engine::Vector2 pointerDelta) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  MeasureScreen(*camera);
  const float unitsPerPixel = camera->orthographicSize() / camera->pixelHeight() * 2;
  // The camera moves against the pointer, so the scene appears to follow it.
  engine::Vector2 d{-pointerDelta.x * unitsPerPixel, -pointerDelta.y * unitsPerPixel};
  if (isFixedY)
    d.y = 0.0f;
  engine::Transform& view = camera->gameObject().transform();
  engine::Vector3 p = view.position();
  p.x = ClampX(p.x + d.x);
  p.y = Clamp(p.y + d.y, MinY, MaxY, halfScreenHeight_);
  view.SetPosition(p);
}

void DragCamera::MoveTo(float x) {
  PlaceViewX(ClampX(x));
}

void DragCamera::PlaceViewX(float x) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  engine::Transform& view = camera->gameObject().transform();
  engine::Vector3 p = view.position();
  p.x = x;
  view.SetPosition(p);
}

float DragCamera::ClampX(float x) const {
  engine::Camera* camera = engine::Camera::main();
  const float half = camera ? camera->aspect() * camera->orthographicSize() : halfScreenWidth_;
  const float inset = camera ? RightInset(*camera) : 0.0f;
  // The two limits would contradict each other here. Bounds -10 and 10, inset 2 and half 12 give
  // 22 < 24, so the view is centred at 1.
  if (MinX && MaxX && *MaxX - *MinX + inset < 2 * half)
    return (*MinX + *MaxX + inset) / 2.0f;
  return Clamp(x, MinX, MaxX, half, inset);
}

std::optional<float> DragCamera::MaxOrthographicSize(const engine::Camera& camera) const {
  if (!MinX || !MaxX || camera.pixelHeight() <= 0)
    return std::nullopt;
  // The view is 2 × size × aspect wide, of which 2 × size × inset / height lies under the HUD.
  const float widthPerSize = 2 * (camera.aspect() - rightInsetPixels / camera.pixelHeight());
  // The strip covers the whole view or more, so no size can be derived.
  if (widthPerSize <= 0)
    return std::nullopt;
  // Aspect 2 with 200 of 1000 pixels covered gives 3.6 per unit of size, so bounds 36 apart allow
  // size 10.
  return (*MaxX - *MinX) / widthPerSize;
}

float DragCamera::Clamp(float value, std::optional<float> min, std::optional<float> max, float half,
                        float maxInset) {
  if (min)
    value = std::max(value, *min + half);
  // Applied last, so the upper bound wins if both cannot hold; an unset bound leaves its side
  // open.
  if (max)
    value = std::min(value, *max - half + maxInset);
  return value;
}
