// Something a UI node draws (an image, a text) and that the pointer can hit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/DrawList.h"

namespace engine {

class RectTransform;

// Where a graphic lands on the screen: its unrotated box in screen pixels and the rotation
// about the box's centre.
struct ScreenBox {
  Rect rect;
  float rotationDegrees = 0.0f;
  float scale = 1.0f;  // screen pixels per canvas unit
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // A multiplier set by the control the graphic belongs to (pressed and disabled tints).
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  // color × tint with the alpha of the canvas groups above.
  Color DrawColor(float groupAlpha) const;
  RectTransform* rectTransform() const;

  // Appends this graphic's commands for `box`.
  virtual void AppendTo(UiDrawList& list, const ScreenBox& box, float groupAlpha) const = 0;

 protected:
  void MarkLayoutDirty() const;

 private:
  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

}  // namespace engine
