/*
 * Moves the catapult vertically by the drag distance, converted to world units and kept within
 * limits measured once at the start. Until then both limits are 0.
 */
#include "battle/catapult/DragCtpCtl.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

DragCtpCtl::DragCtpCtl(engine::Transform& wallTopTfm, engine::Transform& wallBottomTfm)
    : wallTopTfm_(&wallTopTfm), wallBottomTfm_(&wallBottomTfm) {}

void DragCtpCtl::Start() {
  range_ = HeightRange::ForPicture(gameObject(), *wallBottomTfm_, *wallTopTfm_);
}

void DragCtpCtl::OnDrag(engine::PointerEventData& data) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  engine::Vector3 position = transform().position();
  // The clamped height is the only state kept, so overshoot is not stored and reversing the drag
  // moves the catapult at once.
  position.y = range_.Clamp(position.y +
                            HeightRange::PixelsToWorld(data.delta.y, camera->orthographicSize(),
                                                       static_cast<float>(camera->pixelHeight())));
  transform().SetPosition(position);
}
