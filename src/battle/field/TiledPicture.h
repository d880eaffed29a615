// The drawn size of a tiled picture (floor, ceiling, walls, backdrop), apart from the object's
// scale so its collider keeps its own size.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TiledPicture : public engine::Component {
 public:
  engine::Vector2 size() const { return size_; }
  void SetSize(engine::Vector2 size) { size_ = size; }

 private:
  engine::Vector2 size_ = engine::Vector2::One();
};
