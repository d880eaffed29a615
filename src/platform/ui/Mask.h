// Clipping: the children of a node with a Mask or RectMask2D are drawn and hit only inside it.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class UiClipper : public Component {
 public:
  // Whether the clipping node's own graphic is drawn.
  virtual bool showsOwnGraphic() const { return true; }
};

// Clips to the node's rect; the node's own graphic may be hidden (it still takes hits).
class Mask : public UiClipper {
 public:
  bool showMaskGraphic = true;
  bool showsOwnGraphic() const override { return showMaskGraphic; }
};

// Clips to the node's rect without needing a graphic.
class RectMask2D : public UiClipper {};

}  // namespace engine
