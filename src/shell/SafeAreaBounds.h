// Fits a UI element to the part of the screen that no notch or bar covers.
#pragma once

#include "platform/core/Component.h"

namespace engine {
struct Screen;
}

enum class DeviceOrientation { Unknown, Portrait, Landscape };

// Portrait or landscape by the screen's sides; Unknown for a square or empty screen.
DeviceOrientation OrientationOf(const engine::Screen& screen);

class SafeAreaBounds : public engine::Component {
 public:
  DeviceOrientation lastOrientation() const { return lastOrientation_; }

  // Throws std::logic_error when the object has no RectTransform.
  void Awake() override;
  // Fits the element again unless the orientation is known and the same as last time.
  void Refresh();

 private:
  void FitToSafeArea(const engine::Screen& screen);

  DeviceOrientation lastOrientation_ = DeviceOrientation::Unknown;
};
