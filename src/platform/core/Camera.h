// The orthographic camera of the side view: it shows a world rectangle centred on its object,
// orthographicSize high above and below the centre, as wide as the screen's aspect makes it.
// It looks straight along z; its object's rotation and scale are ignored.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // The first enabled camera on an active object tagged "MainCamera" in the active scene
  // (then the persistent one); null when there is none.
  static Camera* main();

  // Half the view height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }

  // From the engine's screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // The world rectangle in view.
  Rect viewRect() const;

  // Screen points are pixels from the bottom-left corner, y up; viewport points run from (0, 0)
  // at the bottom-left to (1, 1) at the top-right. A point's z is its distance from the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

 private:
  float orthographicSize_ = 5.0f;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
};

}  // namespace engine
