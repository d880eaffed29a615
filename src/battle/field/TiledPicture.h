// The drawn size of a field picture (floor, ceiling, walls, backdrop), apart from the object's
// scale so its collider keeps its own size. The object's sprite renderer fills that size, by
// repeating its picture or by stretching it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SpriteRenderer.h"

class TiledPicture : public engine::Component {
 public:
  explicit TiledPicture(engine::SpriteDrawMode mode = engine::SpriteDrawMode::Tiled)
      : mode_(mode) {}

  engine::Vector2 size() const { return size_; }
  void SetSize(engine::Vector2 size) {
    size_ = size;
    Apply();
  }

  void Awake() override { Apply(); }

 private:
  void Apply() {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
      renderer->SetDrawMode(mode_);
      renderer->SetSize(size_);
    }
  }

  engine::SpriteDrawMode mode_;
  engine::Vector2 size_ = engine::Vector2::One();
};
