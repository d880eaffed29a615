/*
 * Keeps a list of living cameras, which each one joins on construction and leaves on destruction,
 * and picks the main camera from it. The rest converts points between screen, viewport and world
 * space, with the viewport as the middle step. No view data is cached, so every conversion reads
 * the current transform, size and screen.
 */
#include "platform/core/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

namespace engine {

namespace {

// Every camera alive, so main() looks at the few cameras and not at every tagged object.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// The isActiveAndEnabled test must come first: it rejects a camera without an owner, which
// gameObject() would dereference.
bool CouldBeMainIn(const Camera& camera, const Scene& scene) {
  if (!camera.isActiveAndEnabled())
    return false;
  const GameObject& object = camera.gameObject();
  return &object.scene() == &scene && object.CompareTag(Camera::kMainCameraTag) &&
         !object.isDestroyed();
}

// In the order of the scene's objects, then of their components.
Camera* FirstMainCameraIn(Scene& scene) {
  for (GameObject* object : scene.FindAllWithTag(Camera::kMainCameraTag))
    for (Camera* camera : object->GetComponents<Camera>())
      if (camera->isActiveAndEnabled())
        return camera;
  return nullptr;
}

// The list is in construction order, so it can only settle the case of a single candidate. A
// second one hands the choice to the slower walk in scene order.
Camera* MainCameraIn(Scene& scene) {
  Camera* only = nullptr;
  for (Camera* camera : LiveCameras()) {
    if (!CouldBeMainIn(*camera, scene))
      continue;
    if (only)
      return FirstMainCameraIn(scene);
    only = camera;
  }
  return only;
}

}  // namespace

Camera::Camera() {
  LiveCameras().push_back(this);
}

Camera::~Camera() {
  std::erase(LiveCameras(), this);
}

Camera* Camera::main() {
  if (!Engine::HasCurrent())
    return nullptr;
  SceneManager& scenes = Engine::Current().scenes();
  if (Camera* camera = MainCameraIn(scenes.activeScene()))
    return camera;
  return MainCameraIn(scenes.persistentScene());
}

int Camera::pixelWidth() const {
  return Screen::Get().width;
}
int Camera::pixelHeight() const {
  return Screen::Get().height;
}
float Camera::aspect() const {
  return Screen::Get().aspect();
}

// Size 5 and aspect 2 at the origin give height 10 and width 20, so the rectangle starts at (-10,
// -5).
Rect Camera::viewRect() const {
  Vector3 centre = transform().position();
  float height = 2.0f * orthographicSize_;
  float width = height * aspect();
  return {centre.x - width / 2.0f, centre.y - height / 2.0f, width, height};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Rect view = viewRect();
  return {view.x + viewport.x * view.width, view.y + viewport.y * view.height,
          transform().position().z + viewport.z};
}

// Inverse of ViewportToWorldPoint. It divides by the view's width and height, so the orthographic
// size must not be zero.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Rect view = viewRect();
  return {(world.x - view.x) / view.width, (world.y - view.y) / view.height,
          world.z - transform().position().z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

}  // namespace engine
