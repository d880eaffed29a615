// Shows a sprite at its object's transform. Data only: the window's renderer draws it, ordered by
// sorting layer, then sorting order, tinted by colour and mirrored by the flips.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite) : sprite_(std::move(sprite)) {}

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

  // The world-space box around the sprite as placed, rotated and scaled by the transform
  // (an empty box at the position without a sprite).
  Rect bounds() const;

 private:
  std::shared_ptr<const Sprite> sprite_;
  Color color_{};
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
};

}  // namespace engine
