/*
 * Fits an element to the screen's safe area by turning that area into anchors. Awake checks for
 * the RectTransform and does the first fit; later calls to Refresh compare the orientation with
 * the stored one to decide whether to fit again.
 */
#include "shell/SafeAreaBounds.h"

#include <fmt/format.h>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

DeviceOrientation OrientationOf(const engine::Screen& screen) {
  if (screen.width > screen.height)
    return DeviceOrientation::Landscape;
  if (screen.height > screen.width)
    return DeviceOrientation::Portrait;
  return DeviceOrientation::Unknown;
}

void SafeAreaBounds::Awake() {
  if (!GetComponent<engine::RectTransform>())
    throw std::logic_error(
        fmt::format("SafeAreaBounds: no RectTransform on \"{}\"", gameObject().name()));
  Refresh();
}

void SafeAreaBounds::Refresh() {
  const engine::Screen& screen = engine::Screen::Get();
  DeviceOrientation orientation = OrientationOf(screen);
  // Unknown never counts as unchanged, so a square or empty screen goes on to the fit each time.
  if (orientation != DeviceOrientation::Unknown && orientation == lastOrientation_)
    return;
  lastOrientation_ = orientation;
  FitToSafeArea(screen);
}

void SafeAreaBounds::FitToSafeArea(const engine::Screen& screen) {
  if (screen.width <= 0 || screen.height <= 0)
    return;  // a minimised window has no area to fit to
  const engine::Rect& safe = screen.safeArea;
  engine::Vector2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  auto& rect = *GetComponent<engine::RectTransform>();
  rect.SetSizeDelta({0.0f, 0.0f});
  // Anchors are fractions of the screen: on a height of 2000, a safe area from y = 100 to 1900
  // gives 0.05 and 0.95. The zero size delta above makes the element's edges coincide with them.
  rect.SetAnchors({safe.x / size.x, safe.y / size.y}, {safe.xMax() / size.x, safe.yMax() / size.y});
}
