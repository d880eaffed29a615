/*
 * Stretches a picture over the whole orthographic view and centres it on the camera at z 0. With
 * no main camera, or a sprite without a positive size, the picture keeps its last pose.
 */
#include "battle/field/CameraBackgroundFitter.h"

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteRenderer.h"

void CameraBackgroundFitter::Update() {
  engine::Camera* camera = engine::Camera::main();
  const engine::Sprite* sprite = picture_.sprite().get();
  if (!camera || !sprite || sprite->width <= 0 || sprite->height <= 0)
    return;
  const float width = sprite->width / sprite->pixelsPerUnit;
  const float height = sprite->height / sprite->pixelsPerUnit;
  const float viewHeight = 2 * camera->orthographicSize();
  engine::Transform& transform = picture_.gameObject().transform();
  // A 4 unit wide sprite in a 20 unit wide view gets scale 5.
  transform.SetLocalScale({viewHeight * camera->aspect() / width, viewHeight / height, 0.0f});
  const engine::Vector3 view = camera->gameObject().transform().position();
  transform.SetPosition({view.x, view.y, 0.0f});
}
